#include "ui/uFontFollower.h"

#include "drawing/uFontChangeManager.h"

#include <QApplication>
#include <QObject>
#include <QWidget>

#include <cstdlib>
#include <utility>

namespace kestrix {

namespace {

// The manager's observer for one widget; the widget's life decides how long it is registered.
class TFontObserver : public TSafeInterfacedObject, public virtual IFontChangeObserver
{
public:
    explicit TFontObserver(std::function<void()> aChanged) : fChanged(std::move(aChanged)) {}

    void FontsChanged() override
    {
        if (fChanged)
            fChanged();
    }
    void Detach() { fChanged = nullptr; }

private:
    std::function<void()> fChanged;
};

QFont fontOf(bool aUseSystem, const QString &aName, int aHeight)
{
    if (aUseSystem || aName.isEmpty() || aHeight == 0)
        return QApplication::font();
    QFont font(aName);
    // Heights are the platform's: negative for the character height, which is what a pixel size is.
    font.setPixelSize(std::abs(aHeight));
    return font;
}

} // namespace

QFont ProgramFont()
{
    const IFontChangeManagerPtr manager = GetFontChangeManager();
    return fontOf(manager->GetUseSystemFont(), manager->GetFontName(), manager->GetFontHeight());
}

QFont ProgramIconFont()
{
    const IFontChangeManagerPtr manager = GetFontChangeManager();
    return fontOf(manager->GetUseIconSystemFont(), manager->GetIconFontName(), manager->GetIconFontHeight());
}

void FollowProgramFont(QWidget *aWidget, std::function<void()> aAfter)
{
    if (!aWidget)
        return;
    const auto apply = [aWidget, after = std::move(aAfter)] {
        aWidget->setFont(ProgramFont());
        if (after)
            after();
    };
    // The manager itself is kept, so that the widget can leave it even after the program let it go.
    const IFontChangeManagerPtr manager = GetFontChangeManager();
    const IPtr<TFontObserver> observer = New<TFontObserver>(apply);
    manager->AddObserver(observer.get());
    QObject::connect(aWidget, &QObject::destroyed, [manager, observer] {
        manager->RemoveObserver(observer.get());
        observer->Detach();
    });
    apply();
}

} // namespace kestrix
