#pragma once
// A cut tool: the saw a sheet is cut with, with its kerf, its strip limits and the cutting modes it
// allows. Tools live in the process-wide list of cut tools and sheets refer to them by identifier.

#include "base/uMyClone.h"
#include "model/Kestrix_TLB.h"

namespace kestrix {

class TCutTool : public TObserved, public virtual ICutTool, public virtual IMyClone
{
public:
    TCutTool() = default;

    TCutStripeKind GetCutStripeKind() const override { return fCutStripeKind; }
    int GetCurfWidth() const override { return fCurfWidth; }
    int GetMaxWidthCutDistance() const override { return fMaxWidthCutDistance; }
    int GetMinWidthCutDistance() const override { return fMinWidthCutDistance; }
    int GetMaxDistanceOfCut() const override { return fMaxDistanceOfCut; }
    bool GetMultiSchemeCutting() const override { return fMultiSchemeCutting; }
    bool GetPacketCutting() const override { return fPacketCutting; }
    QUuid GetGUID() const override { return fGUID; }
    QString GetName() const override { return fName; }
    bool GetVisible() const override { return fVisible; }

    // The name notifies only when it changes; the visibility and the cutting values notify on every
    // assignment, so an editor that writes a whole form always refreshes its observers.
    void SetVisible(bool aValue) override;
    void SetName(const QString &aValue) override;
    // The identifier belongs to the list of cut tools: setting it tells nobody.
    void SetGUID(const QUuid &aValue) override { fGUID = aValue; }
    void SetCutStripeKind(TCutStripeKind aValue) override;
    void SetCurfWidth(int aValue) override;
    void SetMaxWidthCutDistance(int aValue) override;
    void SetMinWidthCutDistance(int aValue) override;
    void SetMaxDistanceOfCut(int aValue) override;
    void SetMultiSchemeCutting(bool aValue) override;
    void SetPacketCutting(bool aValue) override;

    void Changed() override { TObserved::Changed(static_cast<ICutTool *>(this)); }
    using TObserved::Changed;

    // A copy of every value but the identifier, added to the process-wide list of cut tools as a new
    // tool: it comes back with an identifier of its own and the cut tools count as changed.
    IInterfacePtr Clone() const override;

private:
    template <class T>
    void assignAndNotify(T &aField, const T &aValue)
    {
        aField = aValue;
        Changed();
    }

    TCutStripeKind fCutStripeKind = cskNone;
    int fCurfWidth = 0;
    int fMaxWidthCutDistance = 0;
    int fMinWidthCutDistance = 0;
    int fMaxDistanceOfCut = 0;
    bool fMultiSchemeCutting = false;
    bool fPacketCutting = false;
    QUuid fGUID;
    QString fName;
    bool fVisible = true;
};

// A new, unlisted tool with the values of the "Standard cut tool": no strip kind, a 4 mm kerf, no
// limits, multi-scheme and packet cutting on. Its identifier is empty until a list assigns one.
ICutToolPtr CreateStandardCutTool();

// Drops the process-wide list of cut tools; the next request makes a new one with the standard tool.
void ReleaseCutToolList();

} // namespace kestrix
