/*
 * Lets the player choose the playing module and shows what the module says about itself. Fill
 * makes this page the view the host's AI unit reports to and remembers the view it replaced; the
 * unit then fills the list, labels and buttons through the IAIView methods. Choosing a module asks
 * for its description again. TakeOver stores the choice and gives the view back, so it must follow
 * Fill when the dialog closes. Warnings, cursors and documents are passed to the replaced view if
 * there is one.
 */
#include "ConfigAIPage.h"

#include <QFile>
#include <algorithm>

#include "FlatControls.h"
#include "LangText.h"
#include "OwnerDrawnCombo.h"
#include "PageText.h"
#include "Palette.h"
#include "PictureNames.h"
#include "SkinnedMessageBox.h"
#include "UiData.h"

namespace {

constexpr int kValueLeft = 112;
// Gives 155, so that the values end at 267, level with the right edge of the combo box above.
constexpr int kValueWidth = 277 - kValueLeft - 10;

// A module's texts: a line break written as CR LF; shown as plain text.
QString ModuleText(const TUiText& text) {
    QString s = QText(text);
    // The pair goes first: replacing single CRs before it would turn one CR LF into two line
    // breaks.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// A word-wrapped text cut at a word and ended with "..." when it is taller than the label.
QString FitToLabel(const QLabel& label, const QString& text) {
    // Measures the text wrapped at the label's width, with a height limit far beyond need, so that
    // the result is the height the whole text wants.
    const QFontMetrics fm(label.font());
    auto fits = [&](const QString& t) {
        return fm.boundingRect(QRect(0, 0, label.width(), 100000), Qt::TextWordWrap, t).height() <=
               label.height();
    };
    if (fits(text)) return text;
    QString cut = text;
    while (!cut.isEmpty()) {
        const qsizetype space = cut.lastIndexOf(QLatin1Char(' '));
        // Each round drops the last word, or one character when no space is left to cut at, so the
        // text keeps shrinking and the loop ends. "Strong and fast" is tried as "Strong and...",
        // then "Strong...", then "Stron...".
        cut.truncate(space > 0 ? space : cut.size() - 1);
        const QString candidate = cut + QStringLiteral("...");
        if (fits(candidate)) return candidate;
    }
    // Not even one character with the dots fits.
    return {};
}

}  // namespace

TConfigAIPage::TConfigAIPage(QWidget* parent, TfrmPopup& popup)
    : TConfigSubPage(parent, popup, "tsAI") {
    cbAIModule = new TOwnerDrawnCombo(this);
    cbAIModule->setObjectName(QStringLiteral("cbAIModule"));
    cbAIModule->setGeometry(10, 5, 257, 24);
    cbAIModule->SetItemHeight(18);
    cbAIModule->SetColors(WinColor(kPanelInputBack), WinColor(kPanelText));
    cbAIModule->SetSelectColor([this] { return WinColor(Popup().FSelectColor); });
    // Picture 3 of the save images (a chip) beside every module name.
    const QImage chip = UiPictureFrame(pic::kSaveImages, 3);
    const QPixmap chipPixmap = chip.isNull() ? QPixmap() : MagentaKeyed(chip);
    // The pixmap is captured by value, because the combo box calls this long after the constructor
    // has returned.
    cbAIModule->SetPictures([chipPixmap](int) { return chipPixmap; }, 2, 1);
    cbAIModule->SetTextPlace(22, -1);
    // activated comes only from the user's choice, not from setCurrentIndex, so filling the list
    // does not count as a click.
    connect(cbAIModule, &QComboBox::activated, this, &TConfigAIPage::cbAIModuleClick);

    lbName = Label("lbName", 10, 36, QStringLiteral("Nazwa:"));
    lbVersion = Label("lbVersion", 10, 51, QStringLiteral("Wersja:"));
    lbAuthor = Label("lbAuthor", 10, 66, QStringLiteral("Autor:"));
    lbCopyrights = Label("lbCopyrights", 10, 81, QStringLiteral("Prawa autorskie:"));
    lbComment = Label("lbComment", 10, 109, QStringLiteral("Opis:"));
    auto value = [this](const char* name, int y, int h) {
        QLabel* l = Label(name, kValueLeft, y);
        l->setGeometry(kValueLeft, y, kValueWidth, h);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    };
    lbAIName = value("lbAIName", 36, 14);
    lbAIVersion = value("lbAIVersion", 51, 14);
    lbAIAuthor = value("lbAIAuthor", 66, 14);
    lbAICopyrights = value("lbAICopyrights", 81, 28);
    lbAIComment = value("lbAIComment", 109, 14);
    // The description under its label, across the page.
    lbAIComment->setGeometry(10, 123, 257, 40);
    lbAIComment->setWordWrap(true);
    lbAIComment->setFont(QuorvelFont(11, false));
    for (QLabel* l : {lbAIName, lbAIVersion, lbAIAuthor, lbAICopyrights}) l->setWordWrap(false);
    lbAIProtection = value("lbAIProtection", 149, 14);
    // Covers the last 14 pixels of the description's place (123 to 163); SetProtectionNote
    // shortens the description to make room.
    lbAIProtection->setGeometry(10, 149, 257, 14);
    lbAIProtection->setFont(QuorvelFont(9, false));
    lbAIProtection->setStyleSheet(QStringLiteral("color: #A00000"));
    lbAIProtection->hide();

    btEmail = new TFlatButton(this);
    btEmail->setObjectName(QStringLiteral("btEmail"));
    btEmail->setText(QStringLiteral("E-mail"));
    btWWW = new TFlatButton(this);
    btWWW->setObjectName(QStringLiteral("btWWW"));
    btWWW->setText(QStringLiteral("WWW"));
    for (TFlatButton* b : {btEmail, btWWW}) {
        b->SetColor(WinColor(0xDCD8D4));
        b->SetColorDown(WinColor(kPanelInputBack));
        b->SetColorFocused(WinColor(kSelectBlue));
        b->hide();
    }
    PlaceButtons();
    connect(btEmail, &QAbstractButton::clicked, this, [this] {
        if (IConfigHost* host = Host()) host->AI().btEmailClick();
    });
    connect(btWWW, &QAbstractButton::clicked, this, [this] {
        if (IConfigHost* host = Host()) host->AI().btWWWClick();
    });
}

void TConfigAIPage::ApplyTexts() {
    SetLabelText(lbName, LanguageText("NAME"));
    SetLabelText(lbVersion, LanguageText("VERSION"));
    SetLabelText(lbAuthor, LanguageText("AUTHOR"));
    SetLabelText(lbCopyrights, LanguageText("COPYRIGHTS"));
    SetLabelText(lbComment, LanguageText("DESCRIPTION"));
    btEmail->setText(QText(LanguageText("BTEMAIL")));
    btWWW->setText(QText(LanguageText("BTWWW")));
    PlaceButtons();
}

void TConfigAIPage::PlaceButtons() {
    // Side by side at the bottom right, each as wide as its caption needs.
    int right = 267;
    for (TFlatButton* b : {btWWW, btEmail}) {
        // Placed from the right: a WWW button 72 wide takes 195 to 267, and after a gap of 8 an
        // e-mail button 90 wide takes 97 to 187. Translated captions change the widths, so
        // ApplyTexts calls this again.
        const int w = std::max(72, b->sizeHint().width());
        b->setGeometry(right - w, 166, w, 21);
        right -= w + 8;
    }
}

std::string TConfigAIPage::ModuleName() const {
    const QString text = cbAIModule->currentText();
    // The reverse of decodeName in AddModuleItem, so that a file name comes back in the bytes the
    // file system uses. With nothing chosen the name is empty.
    return QFile::encodeName(text).toStdString();
}

void TConfigAIPage::Fill(bool inGame) {
    IConfigHost* host = Host();
    if (!host) return;
    // The host shows on this page until the dialog closes.
    if (!routed_) {
        // Done once per dialog: a second Fill would get this page back as the former view, and
        // ShowWarning would then call itself without end. It comes before ListModules so that the
        // list is reported to this page.
        outer_ = host->RouteAIView(this);
        routed_ = true;
    }
    // The modules; the one in the settings, or the first; locked during a game.
    TAIUnit& ai = host->AI();
    const std::vector<std::string> items = ai.ListModules();
    cbAIModule->setCurrentIndex(TAIUnit::ModuleItemIndex(items, ai.FLibName));
    // The module plays the game in progress: changed only between games, as the box says.
    cbAIModule->setEnabled(!inGame);
    cbAIModule->SetNote(inGame ? QText(LanguageText("AILOCKEDINGAME")) : QString());
    ai.ShowModuleInfo(ModuleName(), false);
}

void TConfigAIPage::TakeOver() {
    IConfigHost* host = Host();
    if (!host) return;
    // Read from the combo box while it still holds the choice.
    host->AI().FLibName = ModuleName();
    // A description still on its way has nowhere to go once the dialog is closed.
    host->AI().CancelModuleInfo();
    if (routed_) {
        host->RouteAIView(outer_);
        routed_ = false;
        // Forgotten along with the flag, so that the next Fill routes afresh and no call goes to a
        // view from an earlier dialog.
        outer_ = nullptr;
    }
}

void TConfigAIPage::cbAIModuleClick() {
    if (IConfigHost* host = Host()) host->AI().ShowModuleInfo(ModuleName(), true);
}

// ---- IAIView -----------------------------------------------------------------------

void TConfigAIPage::ShowWarning(const TUiText& text) {
    // With no view to pass it to, the warning opens over this popup instead; the cursor calls
    // below have no such fallback and do nothing.
    if (outer_) {
        outer_->ShowWarning(text);
        return;
    }
    OpenPageWarning(Popup(), &Popup(), QText(text));
}

void TConfigAIPage::SetBusyCursor() {
    if (outer_) outer_->SetBusyCursor();
}

void TConfigAIPage::SetNormalCursor() {
    if (outer_) outer_->SetNormalCursor();
}

void TConfigAIPage::ClearModuleList() { cbAIModule->clear(); }

void TConfigAIPage::AddModuleItem(const std::string& fileName) {
    cbAIModule->addItem(QFile::decodeName(QByteArray::fromStdString(fileName)));
}

void TConfigAIPage::SelectModuleItem(int index) { cbAIModule->setCurrentIndex(index); }

void TConfigAIPage::SetModuleLabels(const TUiText& name, const TUiText& author,
                                    const TUiText& version, const TUiText& copyrights,
                                    const TUiText& comment) {
    lbAIName->setText(ModuleText(name));
    lbAIAuthor->setText(ModuleText(author));
    lbAIVersion->setText(ModuleText(version));
    lbAICopyrights->setText(ModuleText(copyrights));
    // Kept whole, since the label may hold a shortened text and LayOutComment has to fit it again
    // when the room changes.
    comment_ = ModuleText(comment);
    LayOutComment();
}

void TConfigAIPage::LayOutComment() {
    // Down to the buttons, or to the page's foot when the module has none.
    const bool buttons = !btEmail->isHidden() || !btWWW->isHidden();
    // 40 pixels end at 163, just above the buttons at 166; 66 end at 189, using the buttons' place
    // as well.
    lbAIComment->setGeometry(10, 123, 257, buttons ? 40 : 66);
    lbAIComment->setText(FitToLabel(*lbAIComment, comment_));
}

void TConfigAIPage::SetProtectionNote(const TUiText& note) {
    const QString text = ModuleText(note);
    // The description gives up its last line to the note.
    lbAIComment->setGeometry(10, 123, 257, text.isEmpty() ? 40 : 26);
    // The note has one line of 257 pixels, so a longer one is cut with dots and can be read whole
    // in the tooltip.
    lbAIProtection->setText(lbAIProtection->fontMetrics().elidedText(text, Qt::ElideRight, 257));
    lbAIProtection->setToolTip(text);
    lbAIProtection->setVisible(!text.isEmpty());
}

void TConfigAIPage::SetEmailButton(const TCp1250Text& hint, bool visible) {
    // Kept as it came, because the tooltip's copy has its line breaks changed and EmailButtonHint
    // must return the original.
    emailHint_ = hint;
    btEmail->setToolTip(ModuleText(hint));
    btEmail->setVisible(visible);
    LayOutComment();
}

void TConfigAIPage::SetWWWButton(const TCp1250Text& hint, bool visible) {
    wwwHint_ = hint;
    btWWW->setToolTip(ModuleText(hint));
    btWWW->setVisible(visible);
    // Showing or hiding a button changes the room left for the description.
    LayOutComment();
}

TCp1250Text TConfigAIPage::EmailButtonHint() const { return emailHint_; }

TCp1250Text TConfigAIPage::WWWButtonHint() const { return wwwHint_; }

void TConfigAIPage::PlayClickSound() { Popup().Host().PlayClickSound(); }

void TConfigAIPage::OpenDocument(const std::string& utf8Address) {
    // Without a replaced view the request is dropped.
    if (outer_) outer_->OpenDocument(utf8Address);
}
