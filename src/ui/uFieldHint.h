#pragma once
// A hint shown at a field the user must correct: a caption and a text next to the field. A simple
// tooltip balloon until the program's own balloon widget takes its place; tests listen through the hook.

#include <QString>

#include <functional>

class QWidget;

namespace kestrix {

void ShowFieldHint(QWidget *aField, const QString &aCaption, const QString &aText);

// Called with every hint shown; returns the hook it replaces.
using TFieldHintHook = std::function<void(QWidget *aField, const QString &aCaption, const QString &aText)>;
TFieldHintHook SetFieldHintHook(TFieldHintHook aHook);

} // namespace kestrix
