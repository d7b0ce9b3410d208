/*
 * Offers the installed languages with their flags and puts a chosen one in place. FillLanguageList
 * sorts the entries, fills the box and preselects a row; TakeChoice later stores the row on OK and
 * loads the language held in the settings. SwitchLanguage is the separate path for changing
 * language while windows are open, and refreshes fonts, help and texts as well. Both paths finish
 * by calling the language-changed handler, which is shared by the whole program. Box rows,
 * entries_, flags_ and flagRead_ run in parallel, so one index serves all four.
 */
#include "LanguagePage.h"

#include <QApplication>
#include <QCollator>
#include <QFile>
#include <QLocale>
#include <algorithm>
#include <cstdlib>

#include "FlatControls.h"
#include "GameCtrl.h"
#include "HelpPage.h"
#include "LangText.h"
#include "LanguageFonts.h"
#include "OwnerDrawnCombo.h"
#include "PageText.h"
#include "QtTranslations.h"
#include "QuorvelMessage.h"
#include "ScaledArt.h"

namespace {

// The function-local static is built on first use, so a handler can be set at any point of
// start-up. The returned reference lets the setter assign to it.
std::function<void()>& NoLanguagesHandler() {
    static std::function<void()> handler;
    return handler;
}

std::function<void()>& LanguageChangedHandler() {
    static std::function<void()> handler;
    return handler;
}

// The program can not go on: it ends once the box is closed.
void EndWithoutLanguages() {
    // The exit sits in the closing callback so that the message can be read first; the process
    // then ends with status 1.
    OpenQuorvelMessage(nullptr, QString::fromLatin1(kNoLanguageFilesText), TMessageKind::Error,
                       [] { std::exit(1); });
}

}  // namespace

namespace {

// The flag picture with its bottom-left pixel's colour transparent.
QImage KeyedFlag(const QString& path) {
    QImage image(path);
    if (image.isNull()) return {};
    // After the conversion each pixel is one 32-bit QRgb, also for palette bitmaps; the cast of
    // scanLine() below depends on it.
    image = image.convertToFormat(QImage::Format_ARGB32);
    // The mask drops the alpha byte, so the comparison is by colour alone. Pixels that match
    // become 0, which is fully transparent.
    const QRgb key = image.pixel(0, image.height() - 1) & 0xFFFFFF;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
    }
    return image;
}

}  // namespace

QPixmap LanguageFlagPixmap(const std::string& path, qreal dpr) {
    const QImage image = KeyedFlag(QString::fromStdString(path));
    if (image.isNull() || dpr <= 1.0) return QPixmap::fromImage(image);
    // Beside "NAME.bmp" the same flag drawn for 200 % and 300 %: "NAME@2x.bmp" ...
    const int scale = ArtScaleFor(dpr);
    QString fine = QString::fromStdString(path);
    if (fine.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive))
        fine.insert(fine.size() - 4, QStringLiteral("@%1x").arg(scale));
    QImage big = KeyedFlag(fine);
    // An unreadable file gives a null image of size 0 x 0, so this one test covers both a missing
    // fine flag and one of the wrong size. Either way the plain flag is enlarged.
    if (big.size() != image.size() * scale)
        big = image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A 20 x 14 flag at ratio 1.5 needs 30 x 21 device pixels, so a 40 x 28 double-size picture is
    // scaled down to that.
    const QSize device(qRound(image.width() * dpr), qRound(image.height() * dpr));
    // Premultiplied alpha keeps the black behind the transparent pixels from darkening the flag's
    // edges when neighbours are averaged.
    if (big.size() != device)
        big = big.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                  .scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // With the ratio set, the pixmap still takes the plain flag's size in layout coordinates.
    big.setDevicePixelRatio(dpr);
    return QPixmap::fromImage(big);
}

TCp1250Text LanguageOfLocale(const std::vector<LanguageEntry>& entries, const std::string& locale) {
    if (locale.empty() || locale == "C" || locale == "POSIX") return {};
    // For "de_AT" this gives "de". Without an underscore find() returns npos and substr keeps the
    // whole text.
    const std::string language = locale.substr(0, locale.find('_'));
    const LanguageEntry* found = nullptr;
    for (const LanguageEntry& e : entries) {
        if (e.code == locale) return e.name;  // "pt_BR", "zh_CN"
        // Only the first match by language is remembered and the loop goes on, because an exact
        // code may follow: for "pt_BR", an earlier "pt" entry loses to a later "pt_BR".
        if (!found && e.code.substr(0, e.code.find('_')) == language) found = &e;
    }
    return found ? found->name : TCp1250Text();
}

std::vector<LanguageEntry> OfferedLanguages() {
    std::vector<LanguageEntry> entries = ListLanguages();
    QCollator collator{QLocale(QLocale::English)};  // the root order of the scripts
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The stable sort leaves names that compare equal in the order ListLanguages gave them.
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const LanguageEntry& a, const LanguageEntry& b) {
                         return collator.compare(QText(a.shownName), QText(b.shownName)) < 0;
                     });
    return entries;
}

bool SwitchLanguage(TfrmPopup& popup, const TCp1250Text& name) {
    // Loading comes first: on failure nothing else has been touched, and the later steps take no
    // name but work from the language now loaded.
    if (!LoadLanguage(name, false)) return false;
    UseQtTranslations();
    UseLanguageFonts();
    SetUpHelp(popup);  // before the texts: the main window shows its help button by it
    const bool applied = ApplyLanguageTexts();
    if (LanguageChangedHandler()) LanguageChangedHandler()();
    popup.update();  // the page caption at the bottom
    return applied;
}

void TLanguagePage::SetNoLanguagesHandler(std::function<void()> handler) {
    NoLanguagesHandler() = std::move(handler);
}

void TLanguagePage::SetLanguageChangedHandler(std::function<void()> handler) {
    LanguageChangedHandler() = std::move(handler);
}

TLanguagePage::TLanguagePage(TfrmPopup& popup)
    : TLangSelectPageBase(popup, TPageId::LangSelect, {"", "Select Language"}) {
    auto* title = MakePlainLabel(this, "lbLangSelect");
    title->setText(QString::fromLatin1(kSelectLanguageCaption) + QLatin1Char(':'));
    title->setGeometry(100, 80, 200, 16);

    cbLangSelect = new TOwnerDrawnCombo(this);
    cbLangSelect->setObjectName(QStringLiteral("cbLangSelect"));
    cbLangSelect->setGeometry(100, 100, 200, 24);
    cbLangSelect->SetItemHeight(20);
    cbLangSelect->SetColors(QColor(0xF8, 0xF7, 0xEE), QColor(0x48, 0x48, 0x48));
    cbLangSelect->SetSelectColor([this] { return WinColor(Popup().FSelectColor); });
    cbLangSelect->SetPictures([this](int i) { return Flag(i); }, 2, 2);
    cbLangSelect->SetTextPlace(25, 3);
    connect(cbLangSelect, &QComboBox::activated, this, [this] {
        if (Popup().isVisible()) Popup().Host().PlayClickSound();
    });
}

// Loads a flag the first time its row is asked for and keeps it until the list is filled again. An
// index outside the list, such as -1, gives a null pixmap.
QPixmap TLanguagePage::Flag(int index) const {
    if (index < 0 || size_t(index) >= entries_.size()) return {};
    if (!flagRead_[size_t(index)]) {
        // Marked before loading, so a flag that can't be read is not tried again at every repaint.
        flagRead_[size_t(index)] = true;
        if (!entries_[size_t(index)].flagPath.empty())
            flags_[size_t(index)] = LanguageFlagPixmap(entries_[size_t(index)].flagPath);
    }
    return flags_[size_t(index)];
}

void TLanguagePage::FillLanguageList() {
    cbLangSelect->clear();
    entries_ = OfferedLanguages();
    // The caches are sized before any item is added, so Flag() can index them as soon as the box
    // has rows.
    flags_.assign(entries_.size(), QPixmap());
    flagRead_.assign(entries_.size(), false);
    if (entries_.empty()) {
        if (NoLanguagesHandler()) NoLanguagesHandler()();
        else EndWithoutLanguages();
        return;
    }
    std::vector<TCp1250Text> names;
    for (const LanguageEntry& e : entries_) {
        names.push_back(e.name);
        cbLangSelect->addItem(QText(e.shownName));
    }
    TGame* game = Popup().Host().Game();
    // No installer hands a language over here: the desktop's own language stands in for
    // it, so a first start offers the player's language, or English when it has none.
    TCp1250Text setup = game ? game->Settings().FSetupLanguage.Text() : TCp1250Text();
    // Each step runs only if the one before gave nothing: the stored setup language, the desktop's
    // locale, then English.
    if (setup.empty()) setup = LanguageOfLocale(entries_, QLocale().name().toStdString());
    if (setup.empty()) setup = TCp1250Text("English");
    const int pick =
        PreselectLanguage(names, game ? game->Settings().FLanguage.Text() : TCp1250Text(), setup);
    cbLangSelect->setCurrentIndex(pick);
}

void TLanguagePage::TakeChoice(int result) {
    TGame* game = Popup().Host().Game();
    const int i = cbLangSelect->currentIndex();
    if (result == mrOk && game && i >= 0 && size_t(i) < entries_.size())
        game->Settings().FLanguage = ChosenLanguageName(entries_[size_t(i)].name);
    // Runs after Cancel too, and then loads the language already in the settings. Without a game
    // nothing is loaded, yet the handler below is still called.
    if (game) LoadLanguage(game->Settings().FLanguage.Text(), false);
    if (LanguageChangedHandler()) LanguageChangedHandler()();
}
