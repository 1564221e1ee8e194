#pragma once
// Additives: optional data aggregated into elements, element sets and cut tasks, and the keeping of
// XML content that no additive claims, so that a read/write round trip loses nothing of a file.

#include "base/uInterface.h"

#include <QByteArray>
#include <QDomElement>
#include <QString>

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace kestrix {

class TAdditiveOwner;

class IAdditives : public virtual IInterface
{
public:
    // UTF-8 text of every additive's XML and then the unknown XML, each preceded by CR LF when
    // something stands before it, closed by CR LF when anything was written.
    virtual QByteArray GetAdditivesXML() const = 0;
    // Offers each child element of aElement to the additives; what none takes joins the unknown XML.
    virtual void ReadAdditivesXML(const QDomElement &aElement) = 0;
    virtual bool CompareAdditives(IAdditives *aOther, bool aTestUnknowXML = true) const = 0;
    virtual QString GetUnknownXML() const = 0;
};

// One piece of extra data of a host. It shares the host's reference count, so the additive and the
// host are one object to the outside.
class TAdditive : public virtual IInterface
{
public:
    explicit TAdditive(IInterface *aController) : fController(aController) {}
    ~TAdditive() override = default;

    void _AddRef() noexcept override { fController->_AddRef(); }
    void _Release() noexcept override { fController->_Release(); }

    virtual std::unique_ptr<TAdditive> CloneFor(IInterface *aNewHost) const = 0;
    virtual QString GetXML() const { return {}; }
    virtual bool ReadXML(const QDomElement &) { return false; }
    virtual bool IsEqual(const TAdditiveOwner &aOther, bool aTestUnknowXML = true) const;

    IInterface *Controller() const { return fController; }

private:
    IInterface *fController;
};

// Hosts that carry additives implement this to reach their owner.
class IAdditivesHost : public virtual IInterface
{
public:
    virtual TAdditiveOwner *AdditiveOwner() const = 0;
};

class TAdditiveOwner : public virtual IAdditives
{
public:
    explicit TAdditiveOwner(IInterface *aController) : fController(aController) {}

    void _AddRef() noexcept override { fController->_AddRef(); }
    void _Release() noexcept override { fController->_Release(); }

    QByteArray GetAdditivesXML() const override;
    void ReadAdditivesXML(const QDomElement &aElement) override;
    bool CompareAdditives(IAdditives *aOther, bool aTestUnknowXML = true) const override;
    QString GetUnknownXML() const override { return fUnknownXML; }

    int AdditiveCount() const { return int(fAdditives.size()); }
    TAdditive *getAdditive(int aIndex) const { return fAdditives.at(std::size_t(aIndex)).get(); }
    void Append(std::unique_ptr<TAdditive> aAdditive) { fAdditives.push_back(std::move(aAdditive)); }
    IInterface *Controller() const { return fController; }

private:
    IInterface *fController;
    std::vector<std::unique_ptr<TAdditive>> fAdditives;
    QString fUnknownXML;
};

using TAdditiveFactory = std::function<std::unique_ptr<TAdditive>(IInterface *aHost)>;

// The process-wide registry: filled at start-up before any model object exists, cleared at shut-down.
void RegisterAdditive(std::type_index aExtendableClass, TAdditiveFactory aAdditiveClass);
void ClearAdditiveRegistry();

// An owner for aHost with one additive for each registration whose class is exactly aHostClass.
std::unique_ptr<TAdditiveOwner> CreateAdditiveOwner(IInterface *aHost, std::type_index aHostClass);
// An owner for aNewHost with a copy of each additive of aSource; the unknown XML is not copied.
std::unique_ptr<TAdditiveOwner> CloneAdditiveOwner(IInterface *aNewHost, const TAdditiveOwner &aSource);

// Asks an object for an interface through its additives: the owner first, then each additive in
// order, then the host itself. Objects without additives are asked directly.
template <class I>
IPtr<I> SupportsWithAdditives(IInterface *aObject)
{
    auto *host = dynamic_cast<IAdditivesHost *>(aObject);
    TAdditiveOwner *owner = host ? host->AdditiveOwner() : nullptr;
    if (!owner)
        return Supports<I>(aObject);
    if (auto *own = dynamic_cast<I *>(owner))
        return IPtr<I>(own);
    for (int i = 0; i < owner->AdditiveCount(); ++i)
        if (auto *found = dynamic_cast<I *>(owner->getAdditive(i)))
            return IPtr<I>(found);
    return Supports<I>(aObject);
}

} // namespace kestrix
