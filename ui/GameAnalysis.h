#pragma once
// The main window's way into game analysis: the analysis page opened from the replay
// (btAnalysis beside the replay's buttons, and the key A), and the position chosen on the
// page shown in the replay, whichever page the analysis was opened from (the result page,
// the saved games or the replay itself). It holds the analysis source of the run.
#include <QObject>
#include <memory>

#include "AnalysisSource.h"

class TfrmMain;
class TFlatButton;
struct TAnalysisJump;

class TGameAnalysis : public QObject {
    Q_OBJECT
public:
    explicit TGameAnalysis(TfrmMain& main);
    ~TGameAnalysis() override;

    IAnalysisSource* Source() const { return source_.get(); }
    void SetSource(std::unique_ptr<IAnalysisSource> source);

    // The button shows on the replay page.
    void ShowFor(int page);
    // A on the replay page; true when it was this key.
    bool KeyDown(int key, Qt::KeyboardModifiers modifiers);
    // The analysis page for the game in the replay; a position chosen there shows.
    void OpenForReplay();
    // After the popup closed (result page, saved games): the position chosen on the
    // analysis page, if any, shown in the replay or offered for a new game. True when there
    // was one.
    bool FollowJump();

    TFlatButton* Button() const { return btAnalysis_; }
    void ApplyTexts();

private:
    void Show(const TAnalysisJump& jump);

    TfrmMain& main_;
    TFlatButton* btAnalysis_ = nullptr;
    std::unique_ptr<IAnalysisSource> source_;
};
