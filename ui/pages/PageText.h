#pragma once
// Small helpers shared by the windows and their pages: Windows-1250 and interface texts
// to and from Qt, plain labels.
#include <QLabel>
#include <QString>
#include <string>

#include "Cp1250.h"
#include "UiText.h"

// The crossings between Qt's text and Windows-1250 text.
inline TCp1250Text ToCp1250Text(const QString& s) { return Utf8ToCp1250Text(s.toStdString()); }
inline QString QText(const TCp1250Text& text) { return QString::fromStdString(Cp1250ToUtf8(text)); }
inline QString QText(const TUiText& text) { return QString::fromStdString(text.Utf8()); }
inline TUiText ToUiText(const QString& s) { return TUiText::FromUtf8(s.toStdString()); }

// A plain-text label (never markup) that passes mouse presses on to the window, so the
// window can be dragged by it.
inline QLabel* MakePlainLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}
