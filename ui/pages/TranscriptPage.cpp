/*
 * Shows a game as text and turns text back into a replay request. While source_ holds a game, the
 * text is made from it and OK hands that game on unparsed; the first edit drops source_, and from
 * then on OK reads the text itself. The Prepare methods set this state before the page is shown.
 * Code that fills the text box from source_ must block its change signal, or the fill would count
 * as an edit.
 */
#include "TranscriptPage.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSaveFile>

#include "Cp1250.h"
#include "FlatControls.h"
#include "LangText.h"
#include "ListPageParts.h"
#include "OwnerDrawnCombo.h"
#include "PageText.h"
#include "RecordFileDialog.h"
#include "SavedGamesPage.h"

namespace {

// The most OpenFrom reads of a file: 1 << 20 is 1,048,576 bytes, and whatever lies beyond is not
// read.
constexpr qint64 kLargestFile = 1 << 20;  // a game record is a few hundred bytes

}  // namespace

TTranscriptPage::TTranscriptPage(TfrmPopup& popup)
    : TPopupPage(popup, TPageId::Transcript, {"POPUPTRANSCRIPT", "Zapis partii"}) {
    cbFormat = MakeTopRowBox(*this, "cbFormat", 15, 150, [this] { ShowGame(); });
    // Another start variant can make other moves legal, so an earlier warning no longer covers
    // this text and OK has to check it again.
    cbVariant = MakeTopRowBox(*this, "cbVariant", 175, 210, [this] { acceptedPrefix_.clear(); });

    edText = new QPlainTextEdit(this);
    edText->setObjectName(QStringLiteral("edText"));
    edText->setGeometry(15, 40, 370, 128);
    edText->setTabChangesFocus(true);
    edText->setFont(QuorvelFont(11, false));
    edText->setStyleSheet(QStringLiteral(
        "QPlainTextEdit { background: #F8F7EE; color: #484848; border: 1px solid #808080; }"));
    // Runs for typing, pasting and SetText alike, but not for ShowGame or PrepareImport, which
    // block the signal.
    connect(edText, &QPlainTextEdit::textChanged, this, [this] {
        // The text is the user's own now: the format box no longer rewrites it.
        source_.reset();
        acceptedPrefix_.clear();
        ShowStatus({}, false);
    });

    lbStatus = MakeMessageLine(*this, "lbStatus");

    btCopy = MakeRowButton(*this, "btCopy", 15, "Kopiuj", [this] { CopyText(); });
    btSaveFile = MakeRowButton(*this, "btSaveFile", 100, "Zapisz...", [this] {
        AskRecordFile(*this, TRecordFileUse::Save, cbFormat->currentIndex() == 1,
                      [this](const QString& path) { SaveTo(path.toStdString()); });
    });
    btOpenFile = MakeRowButton(*this, "btOpenFile", 185, "Otwórz...", [this] {
        AskRecordFile(*this, TRecordFileUse::Open, cbFormat->currentIndex() == 1,
                      [this](const QString& path) { OpenFrom(path.toStdString()); });
    });
    // Comes last because it fills both boxes and sets the placeholder of the text box, which must
    // exist by then.
    FillBoxes();
}

// Refills both boxes in the current language and keeps what was chosen: clearing a box loses its
// index, so both are saved first and set again afterwards. On the first call an empty box reports
// -1, which becomes item 0. With no language lines loaded, built-in words are used.
void TTranscriptPage::FillBoxes() {
    const int format = std::max(cbFormat->currentIndex(), 0);
    const int variant = std::max(cbVariant->currentIndex(), 0);
    const bool language = !LanguageLines().empty();
    cbFormat->clear();
    cbFormat->addItem(language ? QText(LanguageText("FORMATMOVES"))
                               : QStringLiteral("Lista ruchów"));
    cbFormat->addItem(language ? QText(LanguageText("FORMATGGF")) : QStringLiteral("Zapis GGF"));
    cbFormat->setCurrentIndex(format);
    cbVariant->clear();
    cbVariant->addItem(language ? QText(LanguageText("VARIANTAUTO"))
                                : QStringLiteral("Start według ruchów"));
    const TUiText word = language ? LanguageText("VARIANT") : TUiText("Wariant");
    // Items 1 to 4 stand for variants 0 to 3, item 0 for finding the start from the moves;
    // PrepareExport and Read rely on this shift by one.
    for (int n = 1; n <= 4; ++n) cbVariant->addItem(QText(FormatText("%s %d", {word, n})));
    cbVariant->setCurrentIndex(variant);
    edText->setPlaceholderText(language ? QText(LanguageText("TRANSCRIPTHELP")) : QString());
}

void TTranscriptPage::ApplyTexts() {
    btCopy->setText(QText(LanguageText("BTCOPY")));
    btSaveFile->setText(QText(LanguageText("BTSAVEFILE")));
    btOpenFile->setText(QText(LanguageText("BTOPENFILE")));
    FillBoxes();
}

void TTranscriptPage::Activated() {
    LookLikeOk(*this, {btCopy, btSaveFile, btOpenFile});
    edText->setFocus();
}

void TTranscriptPage::PrepareExport(const TReplayRequest& game, std::optional<TPageId> back,
                                    bool replayOnOk) {
    back_ = back;
    replayOnOk_ = replayOnOk;
    source_ = game;
    acceptedPrefix_.clear();
    // Variant 2 selects item 3. A variant above 3 has no item of its own and falls back to item 0.
    cbVariant->setCurrentIndex(game.Game.Variant <= 3 ? game.Game.Variant + 1 : 0);
    ShowGame();
    ShowStatus({}, false);
}

// Clears what an earlier export or import left behind, so that OK reads the new text and not an
// old game. The chosen format stays as it was.
void TTranscriptPage::PrepareImport(std::optional<TPageId> back) {
    back_ = back;
    replayOnOk_ = true;
    source_.reset();
    acceptedPrefix_.clear();
    cbVariant->setCurrentIndex(0);
    {
        const QSignalBlocker block(edText);
        edText->clear();
    }
    ShowStatus({}, false);
}

void TTranscriptPage::ShowGame() {
    // Once the text has been edited there is no source, and changing the format leaves the user's
    // text alone.
    if (!source_) return;
    const TReplayRequest& g = *source_;
    const std::string text = cbFormat->currentIndex() == 1
                                 ? ExportGgf(g.Game, g.BlackName, g.WhiteName, g.Start)
                                 : ExportTranscript(g.Game);
    // Without the block, setPlainText would run the change handler and drop source_, and the next
    // change of format would find no game to write.
    const QSignalBlocker block(edText);
    edText->setPlainText(QString::fromStdString(text));
}

void TTranscriptPage::SetFormat(int format) {
    cbFormat->setCurrentIndex(format);
    ShowGame();
}

std::string TTranscriptPage::Text() const { return edText->toPlainText().toStdString(); }

// Counts as an edit: the change handler drops the exported game and clears the status line, so a
// caller with a message to show must set it afterwards.
void TTranscriptPage::SetText(const std::string& utf8) {
    edText->setPlainText(QString::fromStdString(utf8));
}

TUiText TTranscriptPage::Status() const { return ToCp1250Text(lbStatus->text()); }

void TTranscriptPage::ShowStatus(const TUiText& text, bool problem) {
    ShowMessageLine(*lbStatus, *this, text, problem);
}

TImportedGame TTranscriptPage::Read() const {
    const int v = cbVariant->currentIndex();
    // Item 3 is passed as variant 2; item 0 passes no variant and leaves the choice to ImportGame.
    return ImportGame(Text(), v >= 1 ? std::optional<uint8_t>(uint8_t(v - 1)) : std::nullopt);
}

TUiText TTranscriptPage::ProblemText(const TImportedGame& game) const {
    switch (game.Error) {
        case TImportError::Unreadable:
            // ErrorAt counts from 0 and the message from 1, so an error at 0 is reported as 1.
            return FormatText(LanguageText("IMPORTUNREADABLE"), {int(game.ErrorAt) + 1});
        case TImportError::NotOthello:
            return LanguageText("IMPORTNOTOTHELLO");
        case TImportError::StartPosition:
            return LanguageText(game.Problem == TStartProblem::CentreEmpty ? "IMPORTSTARTCENTRE"
                                                                           : "IMPORTSTART");
        case TImportError::NoMoves:
            return LanguageText("IMPORTEMPTY");
        case TImportError::IllegalMove:
            return FormatText(LanguageText("IMPORTILLEGAL"),
                              {game.Move, Utf8ToCp1250Text(game.MoveText)});
        case TImportError::None:
            break;
    }
    return {};
}

// Closes at once when nothing is to be replayed. Otherwise it builds a request from the untouched
// source or from the text; a text that can't be used keeps the page open with a message and a
// beep.
void TTranscriptPage::OkClicked() {
    if (!replayOnOk_) {
        Popup().CloseModal(mrOk);
        return;
    }
    TReplayRequest request;
    if (source_) {
        request = *source_;
    } else {
        const TImportedGame game = Read();
        // If the seventh move is illegal, the first OK finds acceptedPrefix_ different, warns and
        // stores the text; the second finds it equal and replays the six moves before it. An
        // illegal first move leaves no moves to replay, so it is refused each time.
        const bool prefixAccepted = game.Error == TImportError::IllegalMove &&
                                    !game.List.Moves.empty() && acceptedPrefix_ == Text();
        if (game.Error != TImportError::None && !prefixAccepted) {
            ShowStatus(ProblemText(game), true);
            // A second OK on the same text replays the moves before the illegal one.
            if (game.Error == TImportError::IllegalMove && !game.List.Moves.empty())
                acceptedPrefix_ = Text();
            QApplication::beep();
            return;
        }
        request.Game = game.List;
        request.BlackName = game.BlackName;
        request.WhiteName = game.WhiteName;
        request.Start = game.Start.value_or(0.0);
    }
    // The request is left with the saved-games page, where TakeRequest() picks it up. It must be
    // there before CloseModal reports mrOk.
    if (auto* list = Popup().PageAs<TSavedGamesPage>(TPageId::SavedGames))
        list->SetRequest(request);
    Popup().CloseModal(mrOk);
}

void TTranscriptPage::EscapePressed() {
    Popup().Host().PlayClickSound();
    if (back_) Popup().SetPage(*back_);
    else Popup().CloseModal(mrCancel);
}

void TTranscriptPage::CopyText() {
    QGuiApplication::clipboard()->setText(edText->toPlainText());
    ShowStatus(LanguageText("TRANSCRIPTCOPIED"), false);
}

// QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed save
// leaves an existing file as it was. The text is saved as UTF-8 and gets a final line break if it
// has none.
bool TTranscriptPage::SaveTo(const std::string& path) {
    QSaveFile file(QString::fromStdString(path));
    QByteArray text = edText->toPlainText().toUtf8();
    if (!text.endsWith('\n')) text.append('\n');
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        ShowStatus(FormatText(LanguageText("FILEERROR"),
                              {Utf8ToCp1250Text(path), ToCp1250Text(file.errorString())}),
                   true);
        return false;
    }
    ShowStatus(FormatText(LanguageText("TRANSCRIPTSAVED"),
                          {ToCp1250Text(QFileInfo(QString::fromStdString(path)).fileName())}),
               false);
    return true;
}

bool TTranscriptPage::OpenFrom(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        ShowStatus(FormatText(LanguageText("FILEERROR"),
                              {Utf8ToCp1250Text(path), ToCp1250Text(file.errorString())}),
                   true);
        return false;
    }
    const QByteArray bytes = file.read(kLargestFile);
    SetText(FileTextToUtf8(std::string_view(bytes.constData(), size_t(bytes.size()))));
    // A start variant chosen for the previous text need not fit this one, so the choice returns to
    // item 0.
    cbVariant->setCurrentIndex(0);
    return true;
}

void ShowTranscript(TfrmPopup& popup, const TReplayRequest& game) {
    auto* page = popup.PageAs<TTranscriptPage>(TPageId::Transcript);
    if (!page) return;
    // Prepared before the page is set and the popup opened, so it appears with its text. No back
    // page makes Escape close the popup, and false makes OK close it without a request.
    page->PrepareExport(game, std::nullopt, false);
    popup.SetPage(TPageId::Transcript);
    popup.Open();
}
