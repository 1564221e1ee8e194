/*
 * Keeps a registry of additive factories keyed by exact host class, and handles an owner's XML.
 * ReadAdditivesXML offers each child element to the additives and stores what none claims as text.
 * GetAdditivesXML writes each additive's XML followed by that stored text.
 */
#include "base/uAdditives.h"

#include <QTextStream>

namespace kestrix {

namespace {

struct TAdditiveRec
{
    std::type_index arExtendableClass;
    TAdditiveFactory arAdditiveClass;
};

std::vector<TAdditiveRec> &registry()
{
    static std::vector<TAdditiveRec> additives;
    return additives;
}

void appendSection(QByteArray &aText, const QByteArray &aSection)
{
    // Text "A" plus section "B" gives "A\r\nB". An empty section after existing text still adds
    // the CR LF.
    if (!aText.isEmpty())
        aText += "\r\n";
    aText += aSection;
}

QString elementXml(const QDomElement &aElement)
{
    QString text;
    QTextStream stream(&text);
    // An indent of -1 writes the element with no added whitespace.
    aElement.save(stream, -1);
    return text;
}

} // namespace

// An additive that does not override IsEqual compares equal to anything.
bool TAdditive::IsEqual(const TAdditiveOwner &, bool) const
{
    return true;
}

QByteArray TAdditiveOwner::GetAdditivesXML() const
{
    QByteArray text;
    for (const auto &additive : fAdditives)
        appendSection(text, additive->GetXML().toUtf8());
    appendSection(text, fUnknownXML.toUtf8());
    if (!text.isEmpty())
        text += "\r\n";
    return text;
}

void TAdditiveOwner::ReadAdditivesXML(const QDomElement &aElement)
{
    for (QDomNode child = aElement.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const QDomElement element = child.toElement();
        bool taken = false;
        for (const auto &additive : fAdditives) {
            // The first additive whose ReadXML returns true claims the element, and later
            // additives are not asked.
            if (additive->ReadXML(element)) {
                taken = true;
                break;
            }
        }
        // Unclaimed elements are appended and fUnknownXML is never cleared here, so a second read
        // adds to the first.
        if (!taken)
            fUnknownXML += elementXml(element);
    }
}

bool TAdditiveOwner::CompareAdditives(IAdditives *aOther, bool aTestUnknowXML) const
{
    auto *other = dynamic_cast<TAdditiveOwner *>(aOther);
    for (const auto &additive : fAdditives) {
        // An other that is not a TAdditiveOwner fails as soon as one additive exists. With no
        // additives, only the unknown XML, when tested, decides.
        if (!other || !additive->IsEqual(*other, aTestUnknowXML))
            return false;
    }
    if (!aTestUnknowXML)
        return true;
    return aOther && fUnknownXML == aOther->GetUnknownXML();
}

void RegisterAdditive(std::type_index aExtendableClass, TAdditiveFactory aAdditiveClass)
{
    registry().push_back({aExtendableClass, std::move(aAdditiveClass)});
}

void ClearAdditiveRegistry()
{
    registry().clear();
}

std::unique_ptr<TAdditiveOwner> CreateAdditiveOwner(IInterface *aHost, std::type_index aHostClass)
{
    auto owner = std::make_unique<TAdditiveOwner>(aHost);
    for (const TAdditiveRec &rec : registry()) {
        // The match is on the exact type_index, so a host of a derived class gets none of its base
        // class's registrations.
        if (rec.arExtendableClass == aHostClass)
            owner->Append(rec.arAdditiveClass(aHost));
    }
    return owner;
}

std::unique_ptr<TAdditiveOwner> CloneAdditiveOwner(IInterface *aNewHost, const TAdditiveOwner &aSource)
{
    auto owner = std::make_unique<TAdditiveOwner>(aNewHost);
    for (int i = 0; i < aSource.AdditiveCount(); ++i)
        owner->Append(aSource.getAdditive(i)->CloneFor(aNewHost));
    return owner;
}

} // namespace kestrix
