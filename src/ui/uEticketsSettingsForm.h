#pragma once
// The label settings dialog: one control for every field of the label settings, on three pages (the
// sheet and its options, the scheme labels, the element labels). Every control is named after its
// field.

#include "settings/uPrintSettingsTypes.h"

#include <QDialog>

namespace kestrix {

class TEticketsSettingsFrame;

class TEticketsSettingsForm : public QDialog
{
    Q_OBJECT

public:
    explicit TEticketsSettingsForm(QWidget *aParent = nullptr);

    void SetSettings(const TEticketsSettings &aSettings);
    TEticketsSettings GetSettings() const;

    // Shows the dialog with aSettings; on OK aSettings takes its values and the answer is true.
    static bool Edit(TEticketsSettings &aSettings, QWidget *aParent = nullptr);

private:
    TEticketsSettingsFrame *fFrame;
};

} // namespace kestrix
