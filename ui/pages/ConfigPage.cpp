/*
 * Builds a fixed-size panel in which a section list picks one of five stacked sub-pages, and
 * passes the dialog's steps on to them. One section index ties everything together: the list row,
 * the stack position, sections_, captions_ and the text tables all follow the order of
 * TConfigSection. Prepare loads the sub-pages from the game, and TakeOver later has them write
 * their values back. Leaving with OK goes through OkClicked as well, which hands over the board
 * look before the dialog closes.
 */
#include "ConfigPage.h"

#include <QApplication>
#include <QFrame>
#include <QStackedWidget>

#include "ConfigAIPage.h"
#include "ConfigMultimediaPage.h"
#include "ConfigNetPage.h"
#include "ConfigRulesPage.h"
#include "ConfigSkinPage.h"
#include "FlatControls.h"
#include "GameCtrl.h"
#include "LangText.h"
#include "PageText.h"
#include "Palette.h"

namespace {

// The section list's items and the sub-pages' captions before a language is applied.
constexpr const char* kBuiltInItems[csSectionCount] = {"MMulti", "MAi", "MRules", "MNet", "MSkin"};
// These seed captions_, so the constructor's own call of flbConfigClick already finds a title to
// show.
constexpr TAsciiText kBuiltInCaptions[csSectionCount] = {"Multimedia", "AI", "Rules", "Lan",
                                                         "Skin"};
// Both key tables are read by section index. A new section needs its entry at the same position in
// all the tables here, because a left-out one would still compile and end up as a null pointer.
constexpr const char* kItemKeys[csSectionCount] = {"CMMULTI", "CMAI", "CMRULES", "CMNET", "CMSKIN"};
constexpr const char* kCaptionKeys[csSectionCount] = {"MULTIMEDIASETUP", "AISETUP", "RULESSETUP",
                                                      "NETSETUP", "SKINSETUP"};
// Five rows take 110 of the list's 124 pixels, so it can do without scroll bars; a sixth would
// need 132.
constexpr int kSectionItemHeight = 22;

// Busy until the scope ends, also when a step fails.
struct TWaitCursor {
    // Qt keeps override cursors on a stack, so this call needs exactly one restore, which the
    // destructor supplies.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and take away one that somebody else had set.
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

}  // namespace

TConfigPage::TConfigPage(TfrmPopup& popup)
    : TConfigPageBase(popup, TPageId::Config, {"POPUPCONFIG", "Konfiguracja Quorvel"}) {
    // The panel: green, single border, white bold text.
    pnlConfig = new QFrame(this);
    pnlConfig->setObjectName(QStringLiteral("pnlConfig"));
    pnlConfig->setGeometry(15, 15, 371, 221);
    pnlConfig->setFrameShape(QFrame::Box);
    pnlConfig->setFrameShadow(QFrame::Plain);
    pnlConfig->setLineWidth(1);
    pnlConfig->setFont(QuorvelFont());
    QPalette pal = pnlConfig->palette();
    pal.setColor(QPalette::Window, WinColor(kPanelColor));
    // A plain frame draws its line in the WindowText colour, so this sets the border: a darker
    // shade of the panel's green.
    pal.setColor(QPalette::WindowText, WinColor(kPanelColor).darker(160));
    pnlConfig->setPalette(pal);
    pnlConfig->setAutoFillBackground(true);

    // Inside the border.
    auto* client = new QWidget(pnlConfig);
    client->setObjectName(QStringLiteral("pnlConfigClient"));
    // One pixel in on each side: 371 x 221 less the border leaves 369 x 219, and the children's
    // coordinates count from there.
    client->setGeometry(1, 1, 369, 219);
    client->setAttribute(Qt::WA_TranslucentBackground);

    flbConfig = new TFlatListBox(client);
    flbConfig->setObjectName(QStringLiteral("flbConfig"));
    flbConfig->setGeometry(0, 0, 86, 124);
    flbConfig->SetColor(WinColor(kPanelColor));
    flbConfig->SetColorBorder(WinColor(kPanelColor));
    flbConfig->SetColorItemFrame(WinColor(kPanelColor));
    flbConfig->SetColorItemSelected(WinColor(kSelectBlue));
    flbConfig->SetColorSelectionFrame(WinColor(kPanelText));
    flbConfig->SetFontColor(WinColor(kPanelText));
    flbConfig->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    flbConfig->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    flbConfig->setFocusPolicy(Qt::NoFocus);
    for (const char* item : kBuiltInItems) {
        // Naming the list as parent also appends the item, so the rows come out in section order.
        auto* it = new QListWidgetItem(QString::fromLatin1(item), flbConfig);
        it->setTextAlignment(Qt::AlignCenter);
        it->setSizeHint(QSize(84, kSectionItemHeight));
    }
    // A click, also on the section shown (the entry the press ends on); a choice with the keys.
    connect(flbConfig, &TFlatListBox::Chosen, this, [this](int row) { flbConfigClick(row, true); });

    shpLine = new QFrame(client);
    shpLine->setObjectName(QStringLiteral("shpLine"));
    shpLine->setFrameShape(QFrame::VLine);
    shpLine->setFrameShadow(QFrame::Plain);
    shpLine->setLineWidth(1);
    shpLine->setGeometry(87, 0, 1, 217);
    QPalette linePal = shpLine->palette();
    linePal.setColor(QPalette::WindowText, WinColor(kPanelText));
    shpLine->setPalette(linePal);

    lbConfigTitle = MakePlainLabel(client, "lbConfigTitle");
    lbConfigTitle->setGeometry(95, 2, 271, 23);
    lbConfigTitle->setFont(QuorvelFont(17));
    QPalette titlePal = lbConfigTitle->palette();
    titlePal.setColor(QPalette::WindowText, WinColor(kPanelText));
    lbConfigTitle->setPalette(titlePal);

    pcConfig = new QStackedWidget(client);
    pcConfig->setObjectName(QStringLiteral("pcConfig"));
    // The size matches the 277 x 191 of a sub-page; the right edge at 367 and the bottom at 217
    // stay within the client area.
    pcConfig->setGeometry(90, 26, 277, 191);
    pcConfig->setAttribute(Qt::WA_TranslucentBackground);
    Multimedia = new TConfigMultimediaPage(pcConfig, popup);
    AIPage = new TConfigAIPage(pcConfig, popup);
    Rules = new TConfigRulesPage(pcConfig, popup);
    Net = new TConfigNetPage(pcConfig, popup);
    Skin = new TConfigSkinPage(pcConfig, popup);
    // Must keep the order of TConfigSection, since the loop below adds the pages to the stack in
    // it and flbConfigClick uses a list row directly as stack index.
    sections_ = {Multimedia, AIPage, Rules, Net, Skin};
    for (TConfigSubPage* page : sections_) pcConfig->addWidget(page);
    for (int i = 0; i < csSectionCount; ++i) captions_[size_t(i)] = kBuiltInCaptions[i];

    flbConfig->setCurrentRow(0);
    // Comes last because it needs the stack, the title label and the captions. It passes false so
    // that building the page makes no sound.
    flbConfigClick(0, false);
}

int TConfigPage::CurrentSection() const { return pcConfig->currentIndex(); }

void TConfigPage::flbConfigClick(int index, bool fromUser) {
    // Anything but 0..4, such as the -1 of a list without a current row, leaves the page and its
    // title as they are.
    if (index < 0 || index >= csSectionCount) return;
    TGame* game = Popup().Host().Game();
    // The game is tested first because the host can return null before one exists.
    if (fromUser && game && game->FSoundAvailable) Popup().Host().PlayClickSound();
    pcConfig->setCurrentIndex(index);
    lbConfigTitle->setText(QText(captions_[size_t(index)]));
}

void TConfigPage::ApplyTexts() {
    for (int i = 0; i < csSectionCount; ++i) {
        // Relabels the existing rows, so the selection survives a change of language.
        flbConfig->item(i)->setText(QText(LanguageText(kItemKeys[i])));
        captions_[size_t(i)] = LanguageText(kCaptionKeys[i]);
    }
    // The title on show was copied from the old caption and has to be set again. The lower bound
    // of 0 covers the -1 that an empty stack reports.
    lbConfigTitle->setText(QText(captions_[size_t(std::max(0, CurrentSection()))]));
    for (TConfigSubPage* page : sections_) page->ApplyTexts();
}

void TConfigPage::Prepare(bool inGame) {
    // The busy cursor while filling, also when a step fails; then the page.
    TWaitCursor busy;
    Popup().SetPage(TPageId::Config);
    // The first section, shown without a sound.
    flbConfig->setCurrentRow(0);
    flbConfigClick(0, false);
    // Every sub-page from the game.
    for (TConfigSubPage* page : sections_) page->Fill(inGame);
}

void TConfigPage::TakeOver() {
    // Runs over all the sub-pages, shown or not; one without values to hand over inherits the
    // empty TakeOver.
    for (TConfigSubPage* page : sections_) page->TakeOver();
}

void TConfigPage::OkClicked() {
    // Only OK takes the background and the disc set over.
    Multimedia->TakeOverBoardLook();
    Popup().CloseModal(mrOk);
}
