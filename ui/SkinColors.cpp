#include "SkinColors.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <set>
#include <utility>

#include "FlatControls.h"
#include "Popup.h"
#include "Shape.h"
#include "pages/OwnerDrawnCombo.h"

namespace {

// Colour numbers of the table: M0..M3 are 0..3, P0..P3 are 4..7.
enum : int { M0, M1, M2, M3, P0, P1, P2, P3 };

struct TSkinRow {
    const char* control;
    TSkinRole role;
    int color;
};

// A role and its colour number, for controls that take the same colours.
struct TRoleColor {
    TSkinRole role;
    int color;
};

// The standard buttons of both windows (all roles from M0..M3).
constexpr const char* kStandardButtons[] = {
    "btNewGame", "btJoinGame",      "btClose",        "btHelp",   "btConfig", "btMenu", "btChat",
    "btOK",      "btClientConnect", "btClientCancel", "btCancel", "btSkip",   "btSend"};
// The configuration page's buttons. (Their border and text take M1 like the standard
// buttons rather than P3, the panel's text colour: P3 is light for a dark panel and M0
// may be light too, which would leave their captions unreadable.)
constexpr const char* kPanelButtons[] = {"btEmail", "btWWW"};

// Inputs and lists on M2 with text in P3, the colour the table pairs with M2 on the
// configuration panel. (The table names the text colour only for the panel's controls;
// the others take P3 too, so that a dark M2 never carries dark text.)
constexpr const char* kInputs[] = {
    "cbAnimSpeed",     "cbAIModule",     "cbStartupType", "cbPortType",   "edTCPPort",
    "edLookupTimeout", "lbSkinSelect",   "edHostName",    "cbLangSelect", "edSaveComment",
    "cbSaveCategory",  "lbLookupResult", "cbSave"};
constexpr TRoleColor kInputColors[] = {{TSkinRole::Back, M2}, {TSkinRole::Text, P3}};

// The check boxes of the configuration page. (Their box face follows M2 as well, the
// colour of the panel's other inputs, so that it matches the focused and down faces.)
constexpr const char* kPanelChecks[] = {"cbDoLookup", "cbMarkNewDisks"};
constexpr TRoleColor kPanelCheckColors[] = {{TSkinRole::Back, M2},   {TSkinRole::Focused, M2},
                                            {TSkinRole::Down, M2},   {TSkinRole::Check, P3},
                                            {TSkinRole::Border, P3}, {TSkinRole::Text, P3}};

// The volume buttons. (Their face follows the panel, P2, as their focused colour does,
// so no other skin's panel colour shows around the arrows.)
constexpr const char* kVolumeButtons[] = {"btVolUp", "btVolDown"};
constexpr TRoleColor kVolumeButtonColors[] = {{TSkinRole::Face, P2},      {TSkinRole::Focused, P2},
                                              {TSkinRole::Down, M3},      {TSkinRole::Border, P3},
                                              {TSkinRole::HighLight, P3}, {TSkinRole::Shadow, P3}};

constexpr TSkinRow kRows[] = {
    // The configuration panel and its section list.
    {"pnlConfig", TSkinRole::Back, P2},
    {"flbConfig", TSkinRole::Back, P2},
    {"flbConfig", TSkinRole::Border, P2},
    {"flbConfig", TSkinRole::ItemFrame, P2},
    {"flbConfig", TSkinRole::ItemSelected, M3},
    {"flbConfig", TSkinRole::SelectionFrame, P3},
    {"flbConfig", TSkinRole::Text, P3},
    {"shpLine", TSkinRole::Text, P3},
    // The tile boxes show their tiles on their own colour; around the tile (frame and
    // arrow) the panel shows through.
    {"cbBackColor", TSkinRole::Back, P2},
    {"cbDiskType", TSkinRole::Back, P2},
    {"cbDiskType", TSkinRole::Text, P3},
    // The volume bar: frame and blocks in P3 on the panel.
    {"pbVolume", TSkinRole::BarBack, P2},
    {"pbVolume", TSkinRole::Bar, P3},
    // Chat.
    {"edMsgText", TSkinRole::Border, M1},
    {"edMsgText", TSkinRole::Flat, P2},
    {"edMsgText", TSkinRole::Focused, P2},
    {"edMsgText", TSkinRole::Text, P3},
    {"lbChatLog", TSkinRole::Back, P2},
    {"lbChatLog", TSkinRole::Text, P3},
    // Texts on the configuration panel.
    {"lbAIAuthor", TSkinRole::Text, P3},
    {"lbAIComment", TSkinRole::Text, P3},
    {"lbAICopyrights", TSkinRole::Text, P3},
    {"lbAIName", TSkinRole::Text, P3},
    {"lbAIVersion", TSkinRole::Text, P3},
    {"lbAnimSpeed", TSkinRole::Text, P3},
    {"lbAuthor", TSkinRole::Text, P3},
    {"lbBackColor", TSkinRole::Text, P3},
    {"lbComment", TSkinRole::Text, P3},
    {"lbCopyrights", TSkinRole::Text, P3},
    {"lbConfigTitle", TSkinRole::Text, P3},
    {"lbName", TSkinRole::Text, P3},
    {"lbPort", TSkinRole::Text, P3},
    {"lbVersion", TSkinRole::Text, P3},
    {"lbStartupType", TSkinRole::Text, P3},
    {"lbSoundVolume", TSkinRole::Text, P3},
    {"cbBackColor", TSkinRole::Text, P3},
    {"lbLookupTimeout", TSkinRole::Text, P3},
    {"lbTimeUnit", TSkinRole::Text, P3},
    // Status texts of both windows.
    {"lbGameTime", TSkinRole::Text, P0},
    {"lbGameTurn", TSkinRole::Text, P0},
    {"lbOpening", TSkinRole::Text, P0},
    {"lbCurPos", TSkinRole::Text, P0},
    {"lbHint", TSkinRole::Text, P0},
    {"lbDrill", TSkinRole::Text, P0},
    {"lbFindStatus", TSkinRole::Text, P0},
    {"lbWarningMessage", TSkinRole::Text, P0},
    {"lbSaveComment", TSkinRole::Text, P0},
    {"lbSaveCategory", TSkinRole::Text, P0},
    {"lbServerStatus", TSkinRole::Text, P0},
    {"lbIPAddress", TSkinRole::Text, P0},
    {"lbLookupStatus", TSkinRole::Text, P0},
    {"lbResult", TSkinRole::Text, P0},
    {"lbResultComment", TSkinRole::Text, P0},
};

TColor32 ToColor32(const QColor& c) {
    return Color32(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}

void SetPaletteColor(QWidget& w, QPalette::ColorRole role, const QColor& c) {
    QPalette pal = w.palette();
    pal.setColor(role, c);
    w.setPalette(pal);
}

// A text box styled by a style sheet keeps its two colours in properties, so either can
// change alone.
void RestylePlainText(QPlainTextEdit& ed, const char* which, const QColor& c) {
    ed.setProperty(which, c);
    const QColor back = ed.property("skinBack").value<QColor>();
    const QColor text = ed.property("skinText").value<QColor>();
    ed.setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px "
                                    "solid #808080; }")
                         .arg(back.isValid() ? back.name() : QStringLiteral("#F8F7EE"),
                              text.isValid() ? text.name() : QStringLiteral("#484848")));
}

template <class T>
using TSetter = void (T::*)(const QColor&);

// What a role does to each kind of flat control: the setter it calls, none where the kind
// has no such role. The rows are walked in order, and a role may have more than one: an
// edit's background is its colour both without and with the focus.
struct TRoleSetters {
    TSkinRole role;
    TSetter<TFlatButton> button;
    TSetter<TFlatCheckBox> check;
    TSetter<TFlatEdit> edit;
    TSetter<TFlatListBox> list;
};

// The columns: B buttons, C check boxes, E edits, L lists.
using B = TFlatButton;
using C = TFlatCheckBox;
using E = TFlatEdit;
using L = TFlatListBox;
constexpr TRoleSetters kRoleSetters[] = {
    {TSkinRole::Face, &B::SetColor, nullptr, nullptr, nullptr},
    {TSkinRole::Focused, &B::SetColorFocused, &C::SetColorFocused, &E::SetColorFocused, nullptr},
    {TSkinRole::Down, &B::SetColorDown, &C::SetColorDown, nullptr, nullptr},
    {TSkinRole::Border, &B::SetColorBorder, &C::SetColorBorder, &E::SetColorBorder,
     &L::SetColorBorder},
    {TSkinRole::HighLight, &B::SetColorHighLight, nullptr, nullptr, nullptr},
    {TSkinRole::Shadow, &B::SetColorShadow, nullptr, nullptr, nullptr},
    {TSkinRole::Text, &B::SetFontColor, &C::SetFontColor, &E::SetFontColor, &L::SetFontColor},
    {TSkinRole::Back, nullptr, &C::SetColor, &E::SetColorFlat, &L::SetColor},
    {TSkinRole::Back, nullptr, nullptr, &E::SetColorFocused, nullptr},
    {TSkinRole::Flat, nullptr, nullptr, &E::SetColorFlat, nullptr},
    {TSkinRole::ItemFrame, nullptr, nullptr, nullptr, &L::SetColorItemFrame},
    {TSkinRole::ItemSelected, nullptr, nullptr, nullptr, &L::SetColorItemSelected},
    {TSkinRole::SelectionFrame, nullptr, nullptr, nullptr, &L::SetColorSelectionFrame},
    {TSkinRole::Check, nullptr, &C::SetColorCheck, nullptr, nullptr},
};

// Calls the setters of `kind`'s column for `role` on `control`.
template <class T>
void SetRole(T& control, TSetter<T> TRoleSetters::*kind, TSkinRole role, const QColor& c) {
    for (const TRoleSetters& row : kRoleSetters)
        if (row.role == role && row.*kind) (control.*(row.*kind))(c);
}

void SetComboRole(TOwnerDrawnCombo& box, TSkinRole role, const QColor& c) {
    if (role == TSkinRole::Back) box.SetColors(c, box.TextColor());
    else if (role == TSkinRole::Text) box.SetColors(box.BackColor(), c);
    else return;
    // An editable box shows its text in its own line edit.
    if (QLineEdit* ed = box.lineEdit())
        ed->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: none; }")
                              .arg(box.BackColor().name(), box.TextColor().name()));
}

}  // namespace

void SetSkinRole(QWidget& w, TSkinRole role, const QColor& c) {
    if (auto* b = qobject_cast<TFlatButton*>(&w))
        return SetRole(*b, &TRoleSetters::button, role, c);
    if (auto* b = qobject_cast<TFlatCheckBox*>(&w))
        return SetRole(*b, &TRoleSetters::check, role, c);
    if (auto* e = qobject_cast<TFlatEdit*>(&w)) return SetRole(*e, &TRoleSetters::edit, role, c);
    if (auto* l = qobject_cast<TFlatListBox*>(&w)) {
        SetRole(*l, &TRoleSetters::list, role, c);
        l->viewport()->update();
        return;
    }
    if (auto* box = qobject_cast<TOwnerDrawnCombo*>(&w)) return SetComboRole(*box, role, c);
    if (auto* bar = qobject_cast<TFlatProgressBar*>(&w)) {
        if (role == TSkinRole::BarBack) bar->SetBackColor(c);
        else if (role == TSkinRole::Bar) bar->SetColor(c);
        return;
    }
    if (auto* ed = qobject_cast<QPlainTextEdit*>(&w)) {
        if (role == TSkinRole::Back) RestylePlainText(*ed, "skinBack", c);
        else if (role == TSkinRole::Text) RestylePlainText(*ed, "skinText", c);
        return;
    }
    // Labels, lines and panels: the text (or line) colour and the background.
    if (role == TSkinRole::Text) {
        SetPaletteColor(w, QPalette::WindowText, c);
    } else if (role == TSkinRole::Back) {
        SetPaletteColor(w, QPalette::Window, c);
        w.setAutoFillBackground(true);
        // A framed panel draws its frame a shade darker than itself.
        if (auto* frame = qobject_cast<QFrame*>(&w); frame && frame->frameShape() == QFrame::Box)
            SetPaletteColor(w, QPalette::WindowText, c.darker(160));
    }
    w.update();
}

void ApplySkinToButton(TFlatButton& button, const std::array<uint32_t, 4>& m) {
    SetSkinRole(button, TSkinRole::Face, WinColor(m[M0]));
    SetSkinRole(button, TSkinRole::Down, WinColor(m[M2]));
    SetSkinRole(button, TSkinRole::Focused, WinColor(m[M3]));
    for (TSkinRole r :
         {TSkinRole::Border, TSkinRole::HighLight, TSkinRole::Shadow, TSkinRole::Text})
        SetSkinRole(button, r, WinColor(m[M1]));
    button.SetFade(15, 10);
}

void ApplySkinColors(QWidget& mainWindow, TfrmPopup* popup, const TSkinColors& colors) {
    QColor c[8];
    for (int i = 0; i < 4; ++i) {
        c[i] = WinColor(colors.M[size_t(i)]);
        c[4 + i] = WinColor(colors.P[size_t(i)]);
    }
    // Every control of both windows by name (the popup is a window of its own).
    std::vector<QWidget*> roots{&mainWindow};
    if (popup) roots.push_back(popup);
    auto each = [&roots](const char* name, const auto& fn) {
        std::set<QWidget*> seen;
        for (QWidget* root : roots)
            for (QWidget* w : root->findChildren<QWidget*>(QString::fromLatin1(name)))
                if (seen.insert(w).second) fn(*w);
    };

    // Skinned buttons: the standard ones, then the two on the configuration panel. (A
    // control of such a name that is no flat button, as the about box's, takes the text
    // colour alone.)
    auto skinnedButton = [&](QWidget& w) {
        if (auto* b = qobject_cast<TFlatButton*>(&w)) ApplySkinToButton(*b, colors.M);
        else SetSkinRole(w, TSkinRole::Text, c[M1]);
    };
    for (const char* name : kStandardButtons) each(name, skinnedButton);
    for (const char* name : kPanelButtons) each(name, skinnedButton);
    // Controls that take the same colours: inputs, the panel's check boxes, the volume
    // buttons.
    auto colorAll = [&](const auto& names, const auto& colors) {
        for (const char* name : names)
            each(name, [&](QWidget& w) {
                for (const TRoleColor& rc : colors) SetSkinRole(w, rc.role, c[rc.color]);
            });
    };
    colorAll(kInputs, kInputColors);
    colorAll(kPanelChecks, kPanelCheckColors);
    colorAll(kVolumeButtons, kVolumeButtonColors);
    for (const TSkinRow& row : kRows)
        each(row.control, [&](QWidget& w) { SetSkinRole(w, row.role, c[row.color]); });
    // The arrows of the volume buttons, in P3.
    const std::pair<const char*, TArrowDirection> arrows[] = {{"btVolDown", TArrowDirection::Left},
                                                              {"btVolUp", TArrowDirection::Right}};
    for (const auto& [name, direction] : arrows)
        each(name, [&](QWidget& w) {
            if (auto* b = qobject_cast<TFlatButton*>(&w))
                b->SetGlyph(ImageFromBitmap(ArrowGlyph(direction, ToColor32(c[P3]))));
        });

    // Both windows: text P0, background P1.
    SetPaletteColor(mainWindow, QPalette::WindowText, c[P0]);
    SetPaletteColor(mainWindow, QPalette::Window, c[P1]);
    if (popup) {
        popup->FSelectColor = colors.M[M3];
        popup->FFontColor = colors.P[P0 - 4];
        SetPaletteColor(*popup, QPalette::Window, c[P1]);
        SetPaletteColor(*popup, QPalette::WindowText, c[P0]);
        popup->update();
    }
    mainWindow.update();
}
