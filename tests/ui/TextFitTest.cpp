// Every text of the windows fits its control in every shipped language and skin, measured
// with the fonts the program draws with: a label's, a button's, a check box's text and
// the items of a list box within the control, and the control within the page it lies
// on. A text that wraps must fit the control's height at its width.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QStyle>

#include "FlatControls.h"
#include "LangCtrl.h"
#include "MainWindow.h"
#include "WindowFixture.h"
#include "pages/LanguagePage.h"
#include "pages/OwnerDrawnCombo.h"
#include "pages/PageText.h"

namespace {

// A control's text without its accelerator marks ("&&" is a drawn '&').
QString Shown(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// What a text needs beside it in its control: a push button's frame, a check box's box.
int Margin(const QWidget* w) {
    if (qobject_cast<const TFlatCheckBox*>(w)) return 13 + 6;
    if (qobject_cast<const QAbstractButton*>(w)) return 4;
    return 0;
}

// The cut texts of `root`'s descendants: "name: text (needs N, has M)".
QStringList CutTexts(QWidget* root) {
    QStringList cut;
    const auto report = [&](const QWidget* w, const QString& text, int need, int have) {
        cut << QStringLiteral("%1: \"%2\" (needs %3, has %4)")
                   .arg(w->objectName(), text)
                   .arg(need)
                   .arg(have);
    };
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
        const QFontMetrics fm(w->font());
        QString text;
        bool wraps = false;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->textFormat() == Qt::RichText || !l->pixmap().isNull()) continue;
            text = l->text();
            wraps = l->wordWrap();
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            text = Shown(b->text());
            // A check box wraps its text beside the box when it is too long for one line.
            if (qobject_cast<TFlatCheckBox*>(w) &&
                fm.horizontalAdvance(text) + Margin(w) > w->width()) {
                const int need = fm.boundingRect(QRect(0, 0, w->width() - Margin(w), 10000),
                                                 Qt::TextWordWrap, text)
                                     .height();
                if (need > w->height()) report(w, text, need, w->height());
                continue;
            }
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            // The closed box shows the chosen item beside its arrow.
            const auto* owner = qobject_cast<TOwnerDrawnCombo*>(c);
            const int room = c->width() - (owner ? owner->TextLeft() : 4) - 16;
            for (int i = 0; i < c->count(); ++i) {
                const int need = fm.horizontalAdvance(c->itemText(i));
                if (need > room) report(w, c->itemText(i), need, room);
            }
            continue;
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            // Items the page fills from the language (the configuration's sections), as the
            // style's item drawing places them: inside its focus-frame margins.
            const int margin =
                list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
            // (3 pixels less again: the X11 screen elided a 76-pixel item in a 78-pixel
            // room and kept a 75-pixel one whole.)
            const int room = list->viewport()->width() - 2 * margin - 3;
            for (int i = 0; i < list->count(); ++i) {
                const QString item = list->item(i)->text();
                const int need = fm.horizontalAdvance(item);
                if (need > room) report(w, item, need, room);
            }
            continue;
        } else {
            continue;
        }
        if (text.isEmpty()) continue;
        if (wraps) {
            const int need =
                fm.boundingRect(QRect(0, 0, w->width(), 10000), Qt::TextWordWrap, text).height();
            if (need > w->height()) report(w, text, need, w->height());
        } else {
            int need = Margin(w);
            for (const QString& line : text.split(QLatin1Char('\n')))
                need = std::max(need, fm.horizontalAdvance(line) + Margin(w));
            if (need > w->width()) report(w, text, need, w->width());
        }
        // The control itself inside what it lies on.
        if (QWidget* parent = w->parentWidget();
            parent && w->isVisibleTo(parent) && w->geometry().right() >= parent->width())
            report(w, text, w->geometry().right() + 1, parent->width());
    }
    return cut;
}

class TextFitTest : public TWindowTest {};

TEST_F(TextFitTest, EveryTextFitsInEveryLanguageAndSkin) {
    SetApplyTexts([this] { w->ApplyTexts(); });
    const auto languages = OfferedLanguages();
    ASSERT_EQ(languages.size(), 12u);
    for (const char* skin : {"quorvel.dat", "Midnight.qsk", "Parchment.qsk"}) {
        w->LoadSkin(skin);
        for (const LanguageEntry& language : languages) {
            ASSERT_TRUE(LoadLanguage(language.name, true)) << language.name.Bytes();
            QStringList cut = CutTexts(w.get());
            cut << CutTexts(w->Popup());
            EXPECT_TRUE(cut.isEmpty()) << skin << ", " << language.shownName.Utf8() << ":\n  "
                                       << cut.join(QStringLiteral("\n  ")).toStdString();
        }
    }
    SetApplyTexts({});
}

}  // namespace
