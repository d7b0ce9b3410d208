#pragma once
// Page 7, the chat: the log of lines (owner-drawn, 18 pixels each), the message field
// and Send. The log keeps the last kMaxChatLines lines. Everything in it is drawn as
// plain text.
//
// A line's picture is the remote person's icon for lines the peer sent and the local
// person's for this copy's own; its text is light cream when its speaker plays white,
// else dark grey. The last line is filled with the popup's selection colour, the others
// with the log's colour.
#include <QListWidget>

#include "Popup.h"
#include "UiText.h"

class TFlatButton;
class TFlatEdit;

constexpr int kMaxChatLines = 500;

class TChatPage : public TPopupPage {
    Q_OBJECT
public:
    explicit TChatPage(TfrmPopup& popup);

    // Appends a line (Windows-1250); `remote`: the peer said it; `white`: its speaker
    // plays white.
    void AddLine(const TUiText& text, bool remote, bool white);
    int LineCount() const { return lbChatLog->count(); }
    TUiText Line(int i) const;

    // Send: nothing for an empty field; otherwise sendRequested(message), the field is
    // emptied and the click sounds.
    void btSendClick();

    void EnterPressed() override;
    // Opened to talk (the chat button, F8): the message field takes the keyboard. Opened
    // by a line from the peer: the field is left alone (typing meant for the game does
    // not land in it, and its invitation text stays).
    void Shown(TStartAction action) override;
    void ApplyTexts() override;
    void SetLogColor(const QColor& c);

    QListWidget* lbChatLog = nullptr;
    TFlatEdit* edMsgText = nullptr;
    TFlatButton* btSend = nullptr;

signals:
    void sendRequested(const TCp1250Text& message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QColor logColor_{0xE6, 0xE6, 0xE0};
};
