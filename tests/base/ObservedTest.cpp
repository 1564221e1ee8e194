/*
 * Tests reference-counted interface objects, observer notification and additives through small
 * local types. TRecorder appends each notification it gets, with receiver and sender, to a log the
 * test owns, and can run a callback inside Notify to add or remove observers mid-notification.
 * TSample is an observable that takes a reference to itself while being built and can report its
 * own destruction through a flag. ObservedFixture builds one sample and three recorders sharing
 * one log, and detaches all three on teardown. THost and TNoteAdditive cover reading, writing,
 * cloning and registry lookup of additives from XML.
 */
#include "base/uAdditives.h"
#include "base/uMyClone.h"
#include "base/uObserved.h"

#include <QDomDocument>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace kestrix;

namespace {

// Records every notification it receives, in order, into a shared log.
class TRecorder : public TObserver
{
public:
    // aLog is not owned; every recorder in a test points at the same vector, so the order across
    // observers can be checked.
    TRecorder(std::vector<std::pair<TRecorder *, IInterface *>> *aLog) : fLog(aLog) {}
    void Notify(IInterface *aSender) override
    {
        fLog->emplace_back(this, aSender);
        // The callback runs after the entry is logged, so a callback that changes the observer
        // list finds its own notification already recorded.
        if (fOnNotify)
            fOnNotify();
    }
    std::function<void()> fOnNotify;

private:
    std::vector<std::pair<TRecorder *, IInterface *>> *fLog;
};

class ISample : public virtual IInterface
{
public:
    virtual int Value() const = 0;
};

// An observable that names itself as the sender, as every model object does.
class TSample : public TObserved, public ISample, public IMyClone
{
public:
    // The optional flag lets a test see the object die: the destructor sets it, so the flag must
    // outlive the object.
    explicit TSample(int aValue = 0, bool *aDestroyed = nullptr) : fValue(aValue), fDestroyed(aDestroyed)
    {
        // Taking and dropping a reference while being built must not destroy the object.
        IPtr<ISample> self(this);
    }
    ~TSample() override
    {
        if (fDestroyed)
            *fDestroyed = true;
    }
    // Passes the ISample view as sender, so observers get the same pointer that the fixture's
    // self() computes.
    void Changed() override { TObserved::Changed(static_cast<ISample *>(this)); }
    int Value() const override { return fValue; }
    // Builds a fresh TSample from the value alone; the clone test relies on the copy carrying no
    // observers.
    IInterfacePtr Clone() const override { return IInterfacePtr(New<TSample>(fValue).get()); }

private:
    int fValue;
    bool *fDestroyed;
};

struct ObservedFixture : ::testing::Test
{
    // Declared before the recorders, so it exists by the time they store its address.
    std::vector<std::pair<TRecorder *, IInterface *>> log;
    IPtr<TSample> sample = New<TSample>(7);
    IPtr<TRecorder> a = New<TRecorder>(&log);
    IPtr<TRecorder> b = New<TRecorder>(&log);
    IPtr<TRecorder> c = New<TRecorder>(&log);

    // Detaches every recorder whether or not the test added it; removing an absent observer is
    // shown below to be harmless.
    void TearDown() override
    {
        for (auto *r : {a.get(), b.get(), c.get()})
            sample->RemoveObserver(r);
    }
    // The expected sender is the sample seen as ISample, which under multiple inheritance need not
    // share the TSample pointer's address.
    IInterface *self() { return static_cast<ISample *>(sample.get()); }
};

} // namespace

TEST(RefCount, ConstructorReferenceDoesNotDestroyAndLastReleaseDoes)
{
    bool destroyed = false;
    {
        IPtr<ISample> held = New<TSample>(3, &destroyed);
        EXPECT_FALSE(destroyed);
        EXPECT_EQ(held->Value(), 3);
        // RefCount is reached through TSample because ISample does not declare it; a count of one
        // means New hands over the only reference and the constructor's self-reference was
        // released.
        EXPECT_EQ(dynamic_cast<TSample *>(held.get())->RefCount(), 1);
        // Querying another interface adds a reference to the same object, raising the count to
        // two.
        IPtr<IObserved> other = Supports<IObserved>(held);
        ASSERT_TRUE(other);
        EXPECT_EQ(dynamic_cast<TSample *>(held.get())->RefCount(), 2);
    }
    // Both pointers have left scope, so the last release destroyed the object.
    EXPECT_TRUE(destroyed);
}

TEST(RefCount, SupportsAnswersOnlyImplementedInterfaces)
{
    IPtr<TSample> s = New<TSample>();
    EXPECT_TRUE(Supports<IMyClone>(s));
    EXPECT_FALSE(Supports<IObserver>(s));
    // A null pointer gives an empty result rather than failing.
    EXPECT_FALSE(Supports<IObserved>(static_cast<IInterface *>(nullptr)));
}

TEST(RefCount, ObserverAndListObserverAreOneIdentity)
{
    std::vector<std::pair<TRecorder *, IInterface *>> log;
    IPtr<TRecorder> r = New<TRecorder>(&log);
    // Both queries must give the very same pointer.
    EXPECT_EQ(Supports<IListOfItemsObserver>(r).get(), Supports<IObserver>(r).get());
}

TEST(Clone, MakesAnIndependentObjectWithoutObservers)
{
    IPtr<TSample> s = New<TSample>(42);
    std::vector<std::pair<TRecorder *, IInterface *>> log;
    IPtr<TRecorder> r = New<TRecorder>(&log);
    s->AddObserver(r.get());
    IPtr<ISample> copy = CloneAs<ISample>(s);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), static_cast<ISample *>(s.get()));
    EXPECT_EQ(copy->Value(), 42);
    // ObserverCount lives on TObserved, so the copy is cast to reach it; the source still has r
    // attached.
    EXPECT_EQ(dynamic_cast<TObserved *>(copy.get())->ObserverCount(), 0);
    // Removed by hand, since this test has no fixture teardown.
    s->RemoveObserver(r.get());
}

TEST(Clone, ObjectWithoutCloneIsAProgrammingError)
{
    std::vector<std::pair<TRecorder *, IInterface *>> log;
    IPtr<TRecorder> r = New<TRecorder>(&log);
    // TRecorder does not implement IMyClone, and CloneObject throws logic_error for it.
    EXPECT_THROW(CloneObject(r.get()), std::logic_error);
}

TEST_F(ObservedFixture, ChangeNotifiesInRegistrationOrderWithOwnSender)
{
    sample->AddObserver(a.get());
    sample->AddObserver(b.get());
    sample->Changed();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].first, a.get());
    EXPECT_EQ(log[1].first, b.get());
    EXPECT_EQ(log[0].second, self());
}

TEST_F(ObservedFixture, ExplicitSenderIsPassedThroughIncludingNull)
{
    sample->AddObserver(a.get());
    // Calling the base Changed directly bypasses TSample's override, so the null sender reaches
    // observers unchanged.
    sample->TObserved::Changed(nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].second, nullptr);
}

TEST_F(ObservedFixture, BracketFoldsChangesIntoOneNotificationAtOutermostEnd)
{
    sample->AddObserver(a.get());
    // Brackets nest: changes are held until as many EndUpdate calls have been made as BeginUpdate
    // calls.
    sample->BeginUpdate();
    sample->BeginUpdate();
    sample->Changed();
    // Even a null-sender change inside the bracket is folded; the single notification at the end
    // names the sample.
    sample->TObserved::Changed(nullptr);
    sample->EndUpdate();
    EXPECT_TRUE(log.empty());
    sample->EndUpdate();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].second, self()) << "the folded notification names the object itself";

    sample->BeginUpdate();
    sample->EndUpdate();
    EXPECT_EQ(log.size(), 1u) << "a bracket without change notifies nobody";
}

TEST_F(ObservedFixture, RepeatedAddRegistersOnceAndMovesToTheEnd)
{
    sample->AddObserver(a.get());
    sample->AddObserver(b.get());
    // Adding a again does not duplicate it but moves it behind b, so b is notified first.
    sample->AddObserver(a.get());
    EXPECT_EQ(sample->ObserverCount(), 2);
    sample->Changed();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].first, b.get());
    EXPECT_EQ(log[1].first, a.get());
}

TEST_F(ObservedFixture, RemovedObserverIsNotNotifiedAndRemovingAbsentOneIsHarmless)
{
    sample->AddObserver(a.get());
    sample->AddObserver(b.get());
    sample->RemoveObserver(a.get());
    // c was never added; removing it must change nothing.
    sample->RemoveObserver(c.get());
    sample->Changed();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].first, b.get());
}

TEST_F(ObservedFixture, ObserverAddedDuringNotificationWaitsForTheNextOne)
{
    sample->AddObserver(a.get());
    // c is added while the list is being walked and only gets later notifications: one entry after
    // the first change, then a and c for three in all.
    a->fOnNotify = [&] { sample->AddObserver(c.get()); };
    sample->Changed();
    EXPECT_EQ(log.size(), 1u);
    a->fOnNotify = nullptr;
    sample->Changed();
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(ObservedFixture, ObserverRemovingAnotherDuringNotificationIsSafe)
{
    sample->AddObserver(a.get());
    sample->AddObserver(b.get());
    sample->AddObserver(c.get());
    // b is removed after a was notified but before its own turn, so b is skipped and c still gets
    // its call.
    a->fOnNotify = [&] { sample->RemoveObserver(b.get()); };
    sample->Changed();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].first, a.get());
    EXPECT_EQ(log[1].first, c.get());
}

TEST_F(ObservedFixture, ScopedBracketNotifiesOnceOnLeave)
{
    sample->AddObserver(a.get());
    {
        // The bracket begins an update on construction and ends it at scope exit, folding both
        // changes into one notification.
        TUpdateBracket bracket(sample.get());
        sample->Changed();
        sample->Changed();
    }
    EXPECT_EQ(log.size(), 1u);
}

namespace {

class THost : public TSafeInterfacedObject, public IAdditivesHost
{
public:
    // The owner is keyed by the host's type, the same typeid the clone test registers a factory
    // under.
    THost() : fOwner(CreateAdditiveOwner(this, typeid(THost))) {}
    // The host owns the additive owner through unique_ptr; callers get a non-owning pointer.
    TAdditiveOwner *AdditiveOwner() const override { return fOwner.get(); }

private:
    std::unique_ptr<TAdditiveOwner> fOwner;
};

class INote : public virtual IInterface
{
public:
    virtual QString Note() const = 0;
};

// An additive that claims <note> elements.
class TNoteAdditive : public TAdditive, public INote
{
public:
    using TAdditive::TAdditive;
    // The copy is bound to the new host and carries the note text over.
    std::unique_ptr<TAdditive> CloneFor(IInterface *aNewHost) const override
    {
        auto copy = std::make_unique<TNoteAdditive>(aNewHost);
        copy->fNote = fNote;
        return copy;
    }
    // An empty note writes nothing, so an owner without note text adds no element.
    QString GetXML() const override { return fNote.isEmpty() ? QString() : QStringLiteral("<note>%1</note>").arg(fNote); }
    bool ReadXML(const QDomElement &aElement) override
    {
        // Returning false leaves elements other than note for other additives or the owner's
        // unknown XML.
        if (aElement.tagName() != QLatin1String("note"))
            return false;
        fNote = aElement.text();
        return true;
    }
    QString Note() const override { return fNote; }

private:
    QString fNote;
};

QDomElement parse(QDomDocument &aDoc, const QString &aXml)
{
    // A parse failure is recorded as a test failure, but the root element is still returned.
    EXPECT_TRUE(aDoc.setContent(aXml));
    return aDoc.documentElement();
}

} // namespace

TEST(Additives, UnknownChildElementsAreKeptJoinedAndWrittenBackWithOneCrLf)
{
    IPtr<THost> host = New<THost>();
    QDomDocument doc;
    // The text node and the comment are dropped; only element children are kept as unknown XML.
    host->AdditiveOwner()->ReadAdditivesXML(
        parse(doc, QStringLiteral("<e>text<a x=\"1\"/><!-- c --><b>t</b><c><d/></c></e>")));
    EXPECT_EQ(host->AdditiveOwner()->GetUnknownXML(), QStringLiteral("<a x=\"1\"/><b>t</b><c><d/></c>"));
    // Stored unknown XML is joined without separators, while writing it back adds CR LF at the
    // end.
    EXPECT_EQ(host->AdditiveOwner()->GetAdditivesXML(), QByteArray("<a x=\"1\"/><b>t</b><c><d/></c>\r\n"));
}

TEST(Additives, EmptyOwnerWritesNothingAndComparesOnUnknownXml)
{
    IPtr<THost> one = New<THost>();
    IPtr<THost> two = New<THost>();
    EXPECT_TRUE(one->AdditiveOwner()->GetAdditivesXML().isEmpty());
    QDomDocument doc;
    two->AdditiveOwner()->ReadAdditivesXML(parse(doc, QStringLiteral("<e><x/></e>")));
    // The default comparison includes unknown XML, so an owner holding x differs from an empty
    // one; passing false leaves unknown XML out and both compare equal.
    EXPECT_FALSE(one->AdditiveOwner()->CompareAdditives(two->AdditiveOwner()));
    EXPECT_TRUE(one->AdditiveOwner()->CompareAdditives(two->AdditiveOwner(), false));
}

TEST(Additives, CloneCopiesAdditivesButNotUnknownXml)
{
    // After registration every THost built creates a note additive, until the registry is cleared
    // at the end.
    RegisterAdditive(typeid(THost), [](IInterface *h) { return std::make_unique<TNoteAdditive>(h); });
    IPtr<THost> host = New<THost>();
    QDomDocument doc;
    host->AdditiveOwner()->ReadAdditivesXML(parse(doc, QStringLiteral("<e><note>oak</note><z/></e>")));
    // The claimed note and the unknown z are each written on a line of their own ending in CR LF.
    EXPECT_EQ(host->AdditiveOwner()->GetAdditivesXML(), QByteArray("<note>oak</note>\r\n<z/>\r\n"));

    IPtr<THost> copy = New<THost>();
    // Cloning copies additives through CloneFor onto the new host but drops the unknown XML.
    auto cloned = CloneAdditiveOwner(copy.get(), *host->AdditiveOwner());
    EXPECT_TRUE(cloned->GetUnknownXML().isEmpty());
    ASSERT_EQ(cloned->AdditiveCount(), 1);
    EXPECT_EQ(dynamic_cast<INote *>(cloned->getAdditive(0))->Note(), QStringLiteral("oak"));

    // THost has no INote of its own, so the query is answered by its additive.
    IPtr<INote> note = SupportsWithAdditives<INote>(host.get());
    ASSERT_TRUE(note);
    EXPECT_EQ(note->Note(), QStringLiteral("oak"));
    EXPECT_EQ(host->RefCount(), 2) << "an additive shares its host's count";
    // The note reference is dropped before the registry is cleared.
    note = nullptr;
    ClearAdditiveRegistry();
    // With the registry empty, a new host has no additive to answer INote.
    EXPECT_FALSE(SupportsWithAdditives<INote>(New<THost>().get()));
}

namespace {

class TThrowing : public TObserved
{
public:
    TThrowing()
    {
        // A reference is taken just before the throw; the test expects only the runtime_error to
        // come out of New.
        IPtr<IObserved> self(this);
        throw std::runtime_error("bad input");
    }
};

} // namespace

TEST(RefCount, ConstructorThatThrowsFreesTheObjectQuietly)
{
    EXPECT_THROW(New<TThrowing>(), std::runtime_error);
}
