/*
 * Forwards the AI host's view calls to the window set as target, if there is one. Without a
 * target, display calls are dropped and the hint queries return empty text. Posting work depends
 * on the application object instead and never asks the target. The relay does not own the target,
 * so a window must be replaced or cleared here before it is destroyed.
 */
#include "AIViewRelay.h"

#include <QCoreApplication>
#include <QTimer>

#include "QuorvelMessage.h"
#include "pages/PageText.h"

void TAIViewRelay::ShowWarning(const TUiText& text) {
    // A warning is not dropped when no window is set; it opens in a message box without a parent.
    if (target_) target_->ShowWarning(text);
    else OpenQuorvelMessage(nullptr, QText(text), TMessageKind::Warning);
}
void TAIViewRelay::SetBusyCursor() {
    if (target_) target_->SetBusyCursor();
}
void TAIViewRelay::SetNormalCursor() {
    if (target_) target_->SetNormalCursor();
}
void TAIViewRelay::ClearModuleList() {
    if (target_) target_->ClearModuleList();
}
void TAIViewRelay::AddModuleItem(const std::string& f) {
    if (target_) target_->AddModuleItem(f);
}
void TAIViewRelay::SelectModuleItem(int i) {
    if (target_) target_->SelectModuleItem(i);
}
void TAIViewRelay::SetModuleLabels(const TUiText& n, const TUiText& a, const TUiText& v,
                                   const TUiText& c, const TUiText& m) {
    if (target_) target_->SetModuleLabels(n, a, v, c, m);
}
void TAIViewRelay::SetEmailButton(const TCp1250Text& h, bool v) {
    if (target_) target_->SetEmailButton(h, v);
}
void TAIViewRelay::SetWWWButton(const TCp1250Text& h, bool v) {
    if (target_) target_->SetWWWButton(h, v);
}
TCp1250Text TAIViewRelay::EmailButtonHint() const {
    return target_ ? target_->EmailButtonHint() : TCp1250Text();
}
TCp1250Text TAIViewRelay::WWWButtonHint() const {
    return target_ ? target_->WWWButtonHint() : TCp1250Text();
}
void TAIViewRelay::PlayClickSound() {
    if (target_) target_->PlayClickSound();
}
void TAIViewRelay::OpenDocument(const std::string& a) {
    if (target_) target_->OpenDocument(a);
}
bool TAIViewRelay::HasEventLoop() const { return QCoreApplication::instance() != nullptr; }
bool TAIViewRelay::Post(std::function<void()> fn, int delayMs) {
    QCoreApplication* app = QCoreApplication::instance();
    // False means that fn was not queued and will not run.
    if (app == nullptr) return false;
    // Even with no delay fn is queued, so it runs in a later pass of the event loop and not inside
    // Post.
    if (delayMs <= 0) QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
    else QTimer::singleShot(delayMs, app, std::move(fn));
    return true;
}
