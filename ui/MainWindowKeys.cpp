// The game window's keys: the key preview that gives every shortcut to the window while
// it has the keyboard (a page inside the window keeps its own), and the shortcuts. The same
// filter puts the hints of the controls under the mouse into the hint label.
#include <QApplication>
#include <QKeyEvent>
#include <algorithm>

#include "MainWindow.h"

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ToolTip:
            return true;  // hints show in lbHint, never as a tooltip
        case QEvent::Enter: {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && w->isWindow()) break;
            if (w && !w->toolTip().isEmpty()) lbHint_->setText(w->toolTip());
            else if (w) lbHint_->clear();
            if (watched == imKMBSoftwareLogo_ && QApplication::overrideCursor() == nullptr)
                imKMBSoftwareLogo_->setCursor(Qt::PointingHandCursor);
            break;
        }
        case QEvent::Leave: {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && !w->isWindow() && !w->toolTip().isEmpty()) lbHint_->clear();
            break;
        }
        case QEvent::MouseButtonPress:
            if (watched == imKMBSoftwareLogo_) {
                if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                    imKMBSoftwareLogoClick();
                return true;
            }
            break;
        case QEvent::KeyPress: {
            // Key preview: the shortcuts act whenever the game window has the keyboard.
            auto* w = qobject_cast<QWidget*>(watched);
            if (!w || w->window() != this) break;
            // A page drawn inside the window has the keyboard to itself.
            if (popup_ && (w == popup_.get() || popup_->isAncestorOf(w))) break;
            auto* key = static_cast<QKeyEvent*>(event);
            if (FormKeyDown(key->key(), key->modifiers())) return true;
            break;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

bool TfrmMain::FormKeyDown(int key) { return FormKeyDown(key, Qt::NoModifier); }

bool TfrmMain::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    // The helpers' keys (the replay's, undo, hint, keyboard play, analysis...) come first.
    if (helpers_->KeyDown(FPage, key, modifiers)) return true;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (buttons_.Shown(TMenuButton::NewGame)) btNewGameClick();
            return true;
        case Qt::Key_Escape:
            // During a game: leave it, and then (on the menu page) end the program.
            if (buttons_.Shown(TMenuButton::Menu)) btMenuClick();
            if (buttons_.Shown(TMenuButton::Close)) btCloseClick();
            return true;
        case Qt::Key_F1:
            if (popup_ && popup_->FHelpAvailable && !popup_->isVisible()) btHelpClick();
            return true;
        case Qt::Key_F3:
            if (buttons_.Shown(TMenuButton::SavedGames)) btSavedGamesClick();
            return true;
        case Qt::Key_F4:
            btConfigClick();
            return true;
        case Qt::Key_F8:
            if (buttons_.Shown(TMenuButton::Chat)) btChatClick();
            return true;
        case Qt::Key_F9:
            if (game_.Settings().FSoundVolume > 0) {
                game_.Settings().FSoundVolume =
                    uint8_t(std::max(0, game_.Settings().FSoundVolume - 10));
                PlayClick();
            }
            return true;
        case Qt::Key_F10:
            if (game_.Settings().FSoundVolume < 100)
                game_.Settings().FSoundVolume =
                    uint8_t(std::min(100, game_.Settings().FSoundVolume + 10));
            PlayClick();
            return true;
        default:
            return false;
    }
}
