#pragma once
// The item window of a catalogue whose items of one class share one window class.
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatItemEditors.h"

#include <QPointer>

// Links the module's item record to the catalogue's windows and answers the window of an item of
// class TItem: the catalogue's shown window while it is a TForm, else a new TForm (made with the
// caller, the display mode and the module, freed with the module). Other items get no window.
template <class TItem, class TForm, class TModule>
void InstallItemFormOfClass(TModule &module)
{
    QPointer<TModule> moduleRef(&module);
    LinkCatItemForms(*module.Cat(), *module.R_CatItem());
    module.Cat()->OnGetFormEx = [moduleRef](QObject *sender, qint32 displayMode, QObject *&form, TCatItem *item) {
        form = nullptr;
        if (!moduleRef || !dynamic_cast<TItem *>(item))
            return;
        QObject *shown = moduleRef->Cat()->GetItemForm();
        if (qobject_cast<TForm *>(shown)) {
            form = shown;
            return;
        }
        delete shown;
        auto *made = new TForm(sender, displayMode, moduleRef);
        QObject::connect(moduleRef.data(), &QObject::destroyed, made, [made] { delete made; });
        form = made;
    };
}
