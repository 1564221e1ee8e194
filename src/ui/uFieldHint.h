#pragma once
// A hint shown at a field the user must correct: a caption and a text in the program's balloon next to
// the field, without taking the focus; tests listen through the hook.

#include <QString>

#include <functional>

class QWidget;

namespace kestrix {

void ShowFieldHint(QWidget *aField, const QString &aCaption, const QString &aText);

// Called with every hint shown; returns the hook it replaces.
using TFieldHintHook = std::function<void(QWidget *aField, const QString &aCaption, const QString &aText)>;
TFieldHintHook SetFieldHintHook(TFieldHintHook aHook);

} // namespace kestrix
