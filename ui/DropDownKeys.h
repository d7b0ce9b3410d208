#pragma once
// Enter and Escape typed into an open drop-down list belong to the list: they close it and
// go no further, on every combo box of the program.
//
// On Wayland the compositor may end the list's popup as the key arrives (weston does so
// at the first key after the list opened), so that the key reaches the window under it
// instead, where Enter would press the page's OK and Escape close the page. There, a key
// that comes within a moment of a list closing without the user's own key or click in it
// is taken as the list's own and dropped. (Other window systems hand the list its keys.)
#include <QElapsedTimer>
#include <QObject>

class TDropDownKeys : public QObject {
    Q_OBJECT
public:
    // Watches every window of the application from now on (on Wayland).
    explicit TDropDownKeys(QObject* parent);
    ~TDropDownKeys() override;

    // How long after a list closed a key still counts as typed into it.
    static constexpr qint64 kGraceMs = 250;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QElapsedTimer sinceListClosed_;  // since a list closed without the user's doing
    bool closingInput_ = false;      // the user's key or click went to a list just now
};
