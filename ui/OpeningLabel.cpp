#include "OpeningLabel.h"

#include <QFontMetrics>
#include <QLabel>

#include "LangText.h"
#include "NamedOpenings.h"
#include "pages/PageText.h"

TUiText OpeningName(const TNamedOpening& opening) {
    TUiText name = LanguageText("OPENING-" + opening.Key);
    if (name.empty()) name = TCp1250Text::FromBytes(opening.Name);
    const size_t other = name.Utf8().find(" / ");
    return other == std::string::npos ? name : TUiText::FromUtf8(name.Utf8().substr(0, other));
}

TUiText OpeningLine(const TNamedOpening* opening) {
    if (!opening) return {};
    // A language file of its own without the line: the name alone.
    const TUiText format = LanguageText("OPENING");
    return format.empty() ? OpeningName(*opening) : FormatText(format, {OpeningName(*opening)});
}

TOpeningLabel::TOpeningLabel(TGame& game, QLabel& label) : game_(&game), label_(label) {
    game_->AddListener(this);
    Show();
}

TOpeningLabel::~TOpeningLabel() { game_->RemoveListener(this); }

void TOpeningLabel::Follow(TGame& game) {
    game_->RemoveListener(this);
    game_ = &game;
    game_->AddListener(this);
    Show();
}

void TOpeningLabel::Show() {
    // One line in the status column's box: a longer name is cut with an ellipsis, and the
    // whole line is the label's hint (shown in the hint area under the mouse).
    const QString line = QText(OpeningLine(TOpeningTable::Shipped().ReachedBy(game_->Position())));
    label_.setToolTip(line);
    label_.setText(label_.fontMetrics().elidedText(line, Qt::ElideRight, label_.width()));
}
