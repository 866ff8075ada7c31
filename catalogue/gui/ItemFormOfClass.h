#pragma once
// The item window of a catalogue whose items of one class share one window class.
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatItemEditors.h"

#include <QPointer>

// The window, to be freed with the module.
inline QObject *FreedWithModule(QObject *form, QObject *module)
{
    QObject::connect(module, &QObject::destroyed, form, [form] { delete form; });
    return form;
}

// Links the module's item record to the catalogue's windows and answers the window of an item that
// accepts(item) takes: the catalogue's shown window while it is a TForm, else a new TForm (made with
// the caller, the display mode and the module, freed with the module). Other items get no window.
template <class TForm, class TModule, class TAccepts>
void InstallItemForm(TModule &module, TAccepts accepts)
{
    QPointer<TModule> moduleRef(&module);
    LinkCatItemForms(*module.Cat(), *module.R_CatItem());
    module.Cat()->OnGetFormEx = [moduleRef, accepts](QObject *sender, qint32 displayMode, QObject *&form,
                                                     TCatItem *item) {
        form = nullptr;
        if (!moduleRef || !accepts(item))
            return;
        QObject *shown = moduleRef->Cat()->GetItemForm();
        if (qobject_cast<TForm *>(shown)) {
            form = shown;
            return;
        }
        delete shown;
        form = FreedWithModule(new TForm(sender, displayMode, moduleRef), moduleRef.data());
    };
}

// The same for the items of class TItem.
template <class TItem, class TForm, class TModule>
void InstallItemFormOfClass(TModule &module)
{
    InstallItemForm<TForm>(module, [](TCatItem *item) { return dynamic_cast<TItem *>(item) != nullptr; });
}

// The same for catalogues whose item kinds have windows of their own: newForm(caller, display mode,
// module, item) makes the window of an item (none: the item gets no window). The shown window is
// kept while it is of the new one's class and name.
template <class TModule, class TMaker>
void InstallItemFormsOfKind(TModule &module, TMaker newForm)
{
    QPointer<TModule> moduleRef(&module);
    LinkCatItemForms(*module.Cat(), *module.R_CatItem());
    module.Cat()->OnGetFormEx = [moduleRef, newForm](QObject *sender, qint32 displayMode, QObject *&form,
                                                     TCatItem *item) {
        form = nullptr;
        if (!moduleRef || !item)
            return;
        QObject *shown = moduleRef->Cat()->GetItemForm();
        QObject *made = newForm(sender, displayMode, moduleRef.data(), item);
        if (!made)
            return;
        if (shown && shown->metaObject() == made->metaObject() && shown->objectName() == made->objectName()) {
            delete made;
            form = shown;
            return;
        }
        delete shown;
        form = FreedWithModule(made, moduleRef.data());
    };
}
