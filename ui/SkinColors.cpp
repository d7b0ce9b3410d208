#include "SkinColors.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <set>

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
    // The check boxes of the configuration page. (Their box face follows M2 as well, the
    // colour of the panel's other inputs, so that it matches the focused and down faces.)
    {"cbDoLookup", TSkinRole::Back, M2},
    {"cbDoLookup", TSkinRole::Focused, M2},
    {"cbDoLookup", TSkinRole::Down, M2},
    {"cbDoLookup", TSkinRole::Check, P3},
    {"cbDoLookup", TSkinRole::Border, P3},
    {"cbDoLookup", TSkinRole::Text, P3},
    {"cbMarkNewDisks", TSkinRole::Back, M2},
    {"cbMarkNewDisks", TSkinRole::Focused, M2},
    {"cbMarkNewDisks", TSkinRole::Down, M2},
    {"cbMarkNewDisks", TSkinRole::Check, P3},
    {"cbMarkNewDisks", TSkinRole::Border, P3},
    {"cbMarkNewDisks", TSkinRole::Text, P3},
    // The volume buttons and bar. (Their face follows the panel, P2, as their focused
    // colour does, so no other skin's panel colour shows around the arrows.)
    {"btVolUp", TSkinRole::Face, P2},
    {"btVolUp", TSkinRole::Focused, P2},
    {"btVolUp", TSkinRole::Down, M3},
    {"btVolUp", TSkinRole::Border, P3},
    {"btVolUp", TSkinRole::HighLight, P3},
    {"btVolUp", TSkinRole::Shadow, P3},
    {"btVolDown", TSkinRole::Face, P2},
    {"btVolDown", TSkinRole::Focused, P2},
    {"btVolDown", TSkinRole::Down, M3},
    {"btVolDown", TSkinRole::Border, P3},
    {"btVolDown", TSkinRole::HighLight, P3},
    {"btVolDown", TSkinRole::Shadow, P3},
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
    {"lbCurPos", TSkinRole::Text, P0},
    {"lbHint", TSkinRole::Text, P0},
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

void SetButtonRole(TFlatButton& b, TSkinRole role, const QColor& c) {
    switch (role) {
        case TSkinRole::Face:
            b.SetColor(c);
            break;
        case TSkinRole::Focused:
            b.SetColorFocused(c);
            break;
        case TSkinRole::Down:
            b.SetColorDown(c);
            break;
        case TSkinRole::Border:
            b.SetColorBorder(c);
            break;
        case TSkinRole::HighLight:
            b.SetColorHighLight(c);
            break;
        case TSkinRole::Shadow:
            b.SetColorShadow(c);
            break;
        case TSkinRole::Text:
            b.SetFontColor(c);
            break;
        default:
            break;
    }
}

void SetCheckRole(TFlatCheckBox& b, TSkinRole role, const QColor& c) {
    switch (role) {
        case TSkinRole::Back:
            b.SetColor(c);
            break;
        case TSkinRole::Focused:
            b.SetColorFocused(c);
            break;
        case TSkinRole::Down:
            b.SetColorDown(c);
            break;
        case TSkinRole::Check:
            b.SetColorCheck(c);
            break;
        case TSkinRole::Border:
            b.SetColorBorder(c);
            break;
        case TSkinRole::Text:
            b.SetFontColor(c);
            break;
        default:
            break;
    }
}

void SetEditRole(TFlatEdit& e, TSkinRole role, const QColor& c) {
    switch (role) {
        case TSkinRole::Back:
            e.SetColorFlat(c);
            e.SetColorFocused(c);
            break;
        case TSkinRole::Flat:
            e.SetColorFlat(c);
            break;
        case TSkinRole::Focused:
            e.SetColorFocused(c);
            break;
        case TSkinRole::Border:
            e.SetColorBorder(c);
            break;
        case TSkinRole::Text:
            e.SetFontColor(c);
            break;
        default:
            break;
    }
}

void SetListRole(TFlatListBox& l, TSkinRole role, const QColor& c) {
    switch (role) {
        case TSkinRole::Back:
            l.SetColor(c);
            break;
        case TSkinRole::Border:
            l.SetColorBorder(c);
            break;
        case TSkinRole::ItemFrame:
            l.SetColorItemFrame(c);
            break;
        case TSkinRole::ItemSelected:
            l.SetColorItemSelected(c);
            break;
        case TSkinRole::SelectionFrame:
            l.SetColorSelectionFrame(c);
            break;
        case TSkinRole::Text:
            l.SetFontColor(c);
            break;
        default:
            break;
    }
    l.viewport()->update();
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
    if (auto* b = qobject_cast<TFlatButton*>(&w)) return SetButtonRole(*b, role, c);
    if (auto* b = qobject_cast<TFlatCheckBox*>(&w)) return SetCheckRole(*b, role, c);
    if (auto* e = qobject_cast<TFlatEdit*>(&w)) return SetEditRole(*e, role, c);
    if (auto* l = qobject_cast<TFlatListBox*>(&w)) return SetListRole(*l, role, c);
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

    // Skinned buttons: the standard ones, then the two on the configuration panel.
    auto skinnedButton = [&c](QWidget& w, int text) {
        SetSkinRole(w, TSkinRole::Face, c[M0]);
        SetSkinRole(w, TSkinRole::Down, c[M2]);
        SetSkinRole(w, TSkinRole::Focused, c[M3]);
        for (TSkinRole r :
             {TSkinRole::Border, TSkinRole::HighLight, TSkinRole::Shadow, TSkinRole::Text})
            SetSkinRole(w, r, c[text]);
        if (auto* b = qobject_cast<TFlatButton*>(&w)) b->SetFade(15, 10);
    };
    for (const char* name : kStandardButtons) each(name, [&](QWidget& w) { skinnedButton(w, M1); });
    for (const char* name : kPanelButtons) each(name, [&](QWidget& w) { skinnedButton(w, M1); });
    for (const char* name : kInputs)
        each(name, [&](QWidget& w) {
            SetSkinRole(w, TSkinRole::Back, c[M2]);
            SetSkinRole(w, TSkinRole::Text, c[P3]);
        });
    for (const TSkinRow& row : kRows)
        each(row.control, [&](QWidget& w) { SetSkinRole(w, row.role, c[row.color]); });
    // The arrows of the volume buttons, in P3.
    each("btVolDown", [&](QWidget& w) {
        if (auto* b = qobject_cast<TFlatButton*>(&w))
            b->SetGlyph(ImageFromBitmap(ArrowGlyph(TArrowDirection::Left, ToColor32(c[P3]))));
    });
    each("btVolUp", [&](QWidget& w) {
        if (auto* b = qobject_cast<TFlatButton*>(&w))
            b->SetGlyph(ImageFromBitmap(ArrowGlyph(TArrowDirection::Right, ToColor32(c[P3]))));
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
