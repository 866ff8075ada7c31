#pragma once
// A dialog button that ends its window with a result, shown modally or not.
#include "controls/gui/forms/BarForm.h"

#include <QPushButton>

inline void ConnectResultButton(QPushButton *button, TdxBar_Form *form, int result)
{
    QObject::connect(button, &QPushButton::clicked, form, [form, result] {
        form->SetModalResult(result);
        if (form->isVisible())
            form->close();
    });
}
