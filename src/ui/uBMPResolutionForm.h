#pragma once
// "BMP Export": before the schemes of a solution are saved as pictures, the user says whether all
// schemes or only the current one go out, and at which size.

#include "ui/uEasyForm.h"

#include <QSize>

#include <array>
#include <optional>

class QButtonGroup;
class QPushButton;
class QRadioButton;

namespace kestrix {

// The picture sizes offered, smallest first.
inline constexpr std::array<QSize, 5> kBitmapResolutions{QSize(640, 480), QSize(800, 600), QSize(1024, 768),
                                                         QSize(1280, 1024), QSize(1600, 1200)};

struct TBitmapExportChoice
{
    bool AllSchemes = true;
    QSize Resolution = kBitmapResolutions[1];
};

class TBMPResolutionForm : public TEasyForm
{
    Q_OBJECT

public:
    explicit TBMPResolutionForm(QWidget *aParent = nullptr);

    TBitmapExportChoice Choice() const;

    QRadioButton *const AllSchemesButton;
    QRadioButton *const CurrentSchemeButton;
    // One per size of kBitmapResolutions, in its order.
    std::array<QRadioButton *, kBitmapResolutions.size()> ResolutionButtons{};
    QPushButton *const OKButton;
    QPushButton *const CancelButton;

private:
    QButtonGroup *const fResolutions;
};

// Shows the dialog modally over aParent; the choice after OK, empty after anything else.
std::optional<TBitmapExportChoice> AskBitmapExportChoice(QWidget *aParent = nullptr);

} // namespace kestrix
