/*
 * Builds the records, fields, look-ups and pictures a view format editor works with, and keeps
 * them in one shared module object. The switch fields hold no value of their own: a read or write
 * goes through the field's linked object to a visibility node, where a table maps the property
 * name to a getter and a setter. Cell display uses the same path to set a switch's enabled state
 * and colour. Sort columns come from whatever is linked to the compare-key record, so that record
 * has to be linked before its column list has content.
 */
#include "records/viewformats/VisibilityFormatModule.h"

#include "lib/streams/ObjectStream.h"
#include "platform/ImageList.h"
#include "records/fields/FloatFields.h"
#include "records/fields/LookUpFields.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"
#include "records/values/FieldValueList.h"
#include "records/viewformats/ViewFormats.h"

#include <QPainter>
#include <algorithm>
#include <tuple>

namespace {

// The cast yields null both when nothing is linked and when the linked object is not a node with a
// visibility set, so callers test one pointer for both cases.
TCustomItemViewVisibilityFormat *BoundNode(const TCustomQXField &field)
{
    return dynamic_cast<TCustomItemViewVisibilityFormat *>(field.GetLinkedObject());
}

// Ties a property name to the node's accessors through member pointers, so one field class serves
// all the switches.
struct TSwitch {
    const char *Name;
    bool (TCustomItemViewVisibilityFormat::*Get)() const;
    void (TCustomItemViewVisibilityFormat::*Set)(bool);
};

// Compares by content, not by pointer, so the name need not be the same literal as in the table.
// The result points into a static table and stays valid; an unknown name gives null.
const TSwitch *FindSwitch(const char *name)
{
    static const TSwitch switches[] = {
        {"IVAll", &TCustomItemViewVisibilityFormat::GetIVAll, &TCustomItemViewVisibilityFormat::SetIVAll},
        {"IVScreen", &TCustomItemViewVisibilityFormat::GetIVScreen, &TCustomItemViewVisibilityFormat::SetIVScreen},
        {"IVPrinter", &TCustomItemViewVisibilityFormat::GetIVPrinter, &TCustomItemViewVisibilityFormat::SetIVPrinter},
        {"IVFile", &TCustomItemViewVisibilityFormat::GetIVFile, &TCustomItemViewVisibilityFormat::SetIVFile},
        {"IVExcel", &TCustomItemViewVisibilityFormat::GetIVExcel, &TCustomItemViewVisibilityFormat::SetIVExcel},
        {"IVNo", &TCustomItemViewVisibilityFormat::GetIVNo, &TCustomItemViewVisibilityFormat::SetIVNo},
    };
    for (const TSwitch &s : switches)
        if (qstrcmp(s.Name, name) == 0)
            return &s;
    return nullptr;
}

// The sort-key picture: a descending staircase of bars beside a downward arrow.
QImage SortKeyPicture(int width, int height)
{
    // A new QImage has undefined pixels, so it has to be filled before painting. The coordinates
    // below are fixed for a 16 by 16 picture; width and height change only the canvas, not the
    // drawing.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QColor ink(0, 0, 128);
    // Bars 8, 6, 4 and 2 pixels wide, starting at rows 2, 5, 8 and 11.
    for (int i = 0; i < 4; ++i)
        painter.fillRect(QRect(1, 2 + i * 3, 8 - i * 2, 2), ink);
    painter.fillRect(QRect(12, 1, 2, 10), ink);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawPolygon(QPolygon({QPoint(10, 10), QPoint(16, 10), QPoint(13, 14)}));
    return image;
}

} // namespace

TVisibilityPropertyField::TVisibilityPropertyField(QObject *owner, const QString &name, const char *property)
    : TQXField(owner)
    , FProperty(property)
{
    setObjectName(name);
}

// Without a visibility node, or with an unknown property name, the switch reads as off. A device
// switch also reads as on when the node's set has iv_All, because the node's getters include it.
bool TVisibilityPropertyField::GetAsBoolean()
{
    const TSwitch *s = FindSwitch(FProperty);
    TCustomItemViewVisibilityFormat *node = BoundNode(*this);
    return s && node && (node->*s->Get)();
}

// Does nothing without a node or a known property. The node merges the new value into its whole
// set, so one write can also change what the neighbouring switches read.
void TVisibilityPropertyField::SetAsBoolean(bool value)
{
    const TSwitch *s = FindSwitch(FProperty);
    if (TCustomItemViewVisibilityFormat *node = BoundNode(*this); s && node)
        (node->*s->Set)(value);
}

QString TVisibilityPropertyField::GetAsString()
{
    return GetAsBoolean() ? QStringLiteral("T") : QStringLiteral("N");
}

// The type tag comes before the value, and the value is the live state of the node at this moment.
// With no node linked, a Boolean false is still written, so the number of values in the stream
// stays the same.
void TVisibilityPropertyField::WriteValue(TObjectStream &stream)
{
    stream.WriteByte(FieldValueTag::Boolean);
    stream.WriteBoolean(GetAsBoolean());
}

// Everything created here has the module as its QObject owner. The column loops rely on the
// property, name and caption arrays sharing one order, in which the last column is the "none"
// switch.
TDM_VisibilityFormat::TDM_VisibilityFormat(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DM_VisibilityFormat"));
    auto makeRecord = [this](const char *name) {
        auto *record = new TQXDBRecord(this);
        record->setObjectName(QLatin1String(name));
        return record;
    };
    auto makeLabel = [this](const char *name, TQXDBRecord *record) {
        auto *field = new TQXField(this);
        field->setObjectName(QLatin1String(name));
        // Label fields carry no state of the node, so they are kept out of storing.
        field->SetStoreEnabled(false);
        field->SetRecord(record);
        return field;
    };
    // Editor column order -> property of the node and the switches' names in both records.
    static const char *const properties[KDeviceSwitches] = {"IVAll", "IVScreen", "IVPrinter",
                                                            "IVFile", "IVExcel", "IVNo"};
    static const char *const names[KDeviceSwitches] = {"PF_IVAll", "PF_IVScreen", "PF_IVPrinter",
                                                       "PF_IVFile", "PF_IVExcel", "PF_IVNo"};
    static const char *const rootNames[KDeviceSwitches] = {"PF_RootIVAll",  "PF_RootIVScreen", "PF_RootIVPrinter",
                                                           "PF_RootIVFile", "PF_RootIVExcel",  "PF_RootIVNo"};
    static const char *const captions[KDeviceSwitches] = {"Alle", "Bildschirm", "Drucker", "Datei", "Tabelle", "Keine"};
    auto describe = [](TQXField *field, int column) {
        field->SetCaption(QString::fromUtf8(captions[column]));
        field->SetHint(column == KDeviceSwitches - 1 ? QStringLiteral("Element nicht sichtbar")
                                                      : QStringLiteral("Element sichtbar"));
    };

    R_ItemVisility = makeRecord("R_ItemVisility");
    // The stored order of the switches: all, screen, printer, file, spreadsheet, none.
    for (int column = 0; column < KDeviceSwitches; ++column) {
        // These fields keep their default store setting, unlike the labels here and the root
        // switches below. Changing their order changes the order in which the values are stored.
        auto *field = new TVisibilityPropertyField(this, QLatin1String(names[column]), properties[column]);
        field->SetRecord(R_ItemVisility);
        describe(field, column);
        FDevices[column] = field;
    }
    PF_IVReadOnly = makeLabel("PF_IVReadOnly", R_ItemVisility);
    PF_IVReadOnly->SetColumnVisible(false);
    PF_IVCaption = makeLabel("PF_IVCaption", R_ItemVisility);

    R_Label = makeRecord("R_Label");
    L_Label = makeLabel("L_Label", R_Label);

    // The screen, printer, file and spreadsheet switches show the node's state in their cells;
    // the all and none switches keep the default text and colours.
    auto showState = [this](TCustomQXField *sender, QString &, bool, bool &useDefaultProc) {
        // The handler only adjusts the field's state and colour; the text itself is still left to
        // the default procedure.
        useDefaultProc = true;
        ShowSwitchState(*sender);
    };
    for (int column = 1; column <= 4; ++column)
        FDevices[column]->OnGetText = showState;

    R_RootItemVisility = makeRecord("R_RootItemVisility");
    PF_RootIVCaption = makeLabel("PF_RootIVCaption", R_RootItemVisility);
    PF_RootIVCaption->SetCaption(QStringLiteral("Beschreibung"));
    PF_RootIVCaption->SetHint(QStringLiteral("Beschreibung des Elements\r\n\r\n!BBeschreibung!b"));
    for (int column = 0; column < KDeviceSwitches; ++column) {
        auto *field = new TVisibilityPropertyField(this, QLatin1String(rootNames[column]), properties[column]);
        // The root record shows the same node properties a second time, so its switches are
        // excluded from storing.
        field->SetStoreEnabled(false);
        field->SetRecord(R_RootItemVisility);
        describe(field, column);
        FRootDevices[column] = field;
    }
    for (int column = 1; column <= 4; ++column)
        FRootDevices[column]->OnGetText = showState;
    PF_RootIVAdd = makeLabel("PF_RootIVAdd", R_RootItemVisility);
    PF_RootIVReadOnly = makeLabel("PF_RootIVReadOnly", R_RootItemVisility);
    PF_RootIVReadOnly->SetColumnVisible(false);

    R_PageLayout = makeRecord("R_PageLayout");
    LUp_PageLayout = new TLookUp(this);
    LUp_PageLayout->setObjectName(QStringLiteral("LUp_PageLayout"));
    // The last argument is the item id, and vmItemId below makes that id the field's value. The
    // captions can be reworded, but the ids 0 to 2 have to keep matching what PageLayoutAsInt
    // means.
    LUp_PageLayout->AddNewItem(QStringLiteral("Standard"), QString(), 0);
    LUp_PageLayout->AddNewItem(QStringLiteral("Wie vorher"), QString(), 1);
    LUp_PageLayout->AddNewItem(QStringLiteral("Kein Standard"), QString(), 2);
    auto *pageLayout = new TPropertyLookUpField(this);
    pageLayout->setObjectName(QStringLiteral("PF_PageLayout"));
    pageLayout->SetValuePropertyName(QStringLiteral("PageLayoutAsInt"));
    pageLayout->SetCaption(QStringLiteral("Seitenlayout"));
    pageLayout->SetLookUp(LUp_PageLayout);
    pageLayout->SetValueMode(TValueMode::vmItemId);
    pageLayout->SetRecord(R_PageLayout);
    PF_PageLayout = pageLayout;

    // Each margin gets a record of its own with a single field, limited to 0 to 10 cm in steps of
    // 0.1 and shown with two decimals. Record and field come back as a pair so that std::tie can
    // set both members at once.
    auto makeMargin = [&](const char *recordName, const char *fieldName, const char *property, const char *caption) {
        TQXDBRecord *record = makeRecord(recordName);
        auto *field = new TPropertyFloatField(this);
        field->setObjectName(QLatin1String(fieldName));
        field->SetValuePropertyName(QLatin1String(property));
        field->SetCaption(QString::fromUtf8(caption));
        field->SetUnits(QStringLiteral("cm"));
        field->SetMinValue(0);
        field->SetMaxValue(10.0);
        field->SetIncrement(0.1);
        field->SetNumFp(2);
        field->SetDisplayFormat(QStringLiteral("0.00 %U"));
        field->SetRecord(record);
        return std::pair<TQXDBRecord *, TQXField *>(record, field);
    };
    std::tie(R_MargL, PF_MargL) = makeMargin("R_MargL", "PF_MargL", "MargL", "Linker Seitenrand");
    std::tie(R_MargT, PF_MargT) = makeMargin("R_MargT", "PF_MargT", "MargT", "Oberer Seitenrand");
    std::tie(R_MargR, PF_MargR) = makeMargin("R_MargR", "PF_MargR", "MargR", "Rechter Seitenrand");
    std::tie(R_MargB, PF_MargB) = makeMargin("R_MargB", "PF_MargB", "MargB", "Unterer Seitenrand");
    std::tie(R_Gutter, PF_Gutter) = makeMargin("R_Gutter", "PF_Gutter", "Gutter", "Für Einband");

    R_CompareKey = makeRecord("R_CompareKey");
    LUp_TabColumns = new TLookUp(this);
    LUp_TabColumns->setObjectName(QStringLiteral("LUp_TabColumns"));
    LUp_TabColumnsPullDown = new TLookUp(this);
    LUp_TabColumnsPullDown->setObjectName(QStringLiteral("LUp_TabColumnsPullDown"));
    auto *compareKey = new TPropertyLookUpField(this);
    compareKey->setObjectName(QStringLiteral("PF_CompareKey"));
    compareKey->SetValuePropertyName(QStringLiteral("CompareKey"));
    compareKey->SetCaption(QStringLiteral("Nach Spalte sortieren:"));
    compareKey->SetHint(QStringLiteral("Kriterium auswählen, nach dem die Tabelle sortiert werden soll."));
    compareKey->SetLookUp(LUp_TabColumns);
    compareKey->SetValueMode(TValueMode::vmItemId);
    compareKey->SetRecord(R_CompareKey);
    PF_CompareKey = compareKey;
    // Linking a view format refills the columns; help and pull-down show the columns as they are
    // now in a list of their own.
    R_CompareKey->OnLinkObject = [this](TCustomQXDBRecord *) { FillColumnLookUp(LUp_TabColumns); };
    compareKey->OnHelp = [this](QObject *control, TCustomQXField::TSetTextEvent setText, const QString &) {
        PullDownColumns(*PF_CompareKey, control, setText);
    };
    compareKey->OnPullDown = [this](QObject *control, TCustomQXField::TSetTextEvent setText, const QString &, int, int,
                                    int, int) { PullDownColumns(*PF_CompareKey, control, setText); };

    ImageList = new TImageList(16, 16, this);
    ImageList->setObjectName(QStringLiteral("ImageList"));
    // Blank pictures take the indexes below KSortKeyImage, so that the sort-key picture added
    // afterwards lands on the index CaptionGlyph asks for.
    for (int i = 0; i < KSortKeyImage; ++i) {
        QImage blank(16, 16, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        ImageList->Add(blank);
    }
    ImageList->Add(SortKeyPicture(16, 16));
}

// Only the compare-key field has a glyph; other fields, and null, get a null image.
QImage TDM_VisibilityFormat::CaptionGlyph(const TCustomQXField *field) const
{
    if (field && field == PF_CompareKey)
        return ImageList->Image(KSortKeyImage);
    return {};
}

// Read-only wins over the switch state, so a locked switch looks the same whether on or off.
QString TDM_VisibilityFormat::SwitchStyle(bool readOnly, bool on)
{
    if (readOnly)
        return QStringLiteral("St_Grayed");
    return on ? QStringLiteral("St_FormatSelected") : QStringLiteral("St_FormatUnselected");
}

// Without a node the field counts as not read-only: it is enabled and gets the unselected style,
// since its value reads as false. Enabling is set on each call because the field may have been
// linked to a read-only node before. With no StyleColor set, the background is left as it was.
void TDM_VisibilityFormat::ShowSwitchState(TCustomQXField &field)
{
    const TCustomItemViewVisibilityFormat *node = BoundNode(field);
    const bool readOnly = node && node->HasFormatControl(iv_ReadOnly);
    field.SetEnabled(!readOnly);
    if (StyleColor)
        field.SetBackGroundColor(StyleColor(SwitchStyle(readOnly, field.GetAsBoolean())));
}

void TDM_VisibilityFormat::PullDownColumns(TCustomQXField &field, QObject *control,
                                           const std::function<void(const QString &)> &setText)
{
    // Filled just before opening, so the list matches the current columns, while LUp_TabColumns,
    // which the field itself uses, stays untouched.
    FillColumnLookUp(LUp_TabColumnsPullDown);
    LUp_TabColumnsPullDown->PullDown(
        control, field.LookUpReturnStr(),
        [setText](QObject *, const QString &text, const QString &) {
            if (setText)
                setText(text);
        },
        field.GetText(), nullptr);
}

// The bits of devices are numbered like the iv_ members, not like the columns: iv_No is bit 1 but
// column 5. With devices = 4 only bit 2 is set, so column 1 (screen) is shown, shown is 1 and
// first is 1, and the add column appears if showAdd asks for it. With devices = 5, "all" and
// "screen" are shown and the add column is hidden.
void TDM_VisibilityFormat::ShowDeviceColumns(quint8 devices, bool showAdd)
{
    // Device bit of each editor column.
    static const int bits[KDeviceSwitches] = {iv_All, iv_Screen, iv_Printer, iv_File, iv_Excel, iv_No};
    int shown = 0;
    int first = -1;
    for (int column = 0; column < KDeviceSwitches; ++column) {
        const bool on = (devices >> bits[column]) & 1;
        FDevices[column]->SetColumnVisible(on);
        FRootDevices[column]->SetColumnVisible(on);
        if (on) {
            ++shown;
            if (first < 0)
                first = column;
        }
    }
    PF_RootIVAdd->SetColumnVisible(showAdd && shown < 2);
    // With no device column there is no position to align to, so the page layout and margin fields
    // stay where they are.
    if (first < 0)
        return;
    const int place = R_ItemVisility->IndexOfField(FDevices[first]);
    for (TQXField *field : {PF_PageLayout, PF_MargL, PF_MargT, PF_MargR, PF_MargB, PF_Gutter}) {
        TCustomQXDBRecord *record = field->Record();
        const int from = record ? record->IndexOfField(field) : -1;
        // The target index comes from R_ItemVisility and can exceed the other record's size. In a
        // record with just one field, place 1 is cut to 0.
        if (from >= 0)
            record->MoveItem(from, std::min(place, record->GetFieldCount() - 1));
    }
}

// The range test comes first and guards the array access; a column outside the range counts as not
// shown.
bool TDM_VisibilityFormat::DeviceColumnShown(int column) const
{
    return column >= 0 && column < KDeviceSwitches && FDevices[column]->GetColumnVisible();
}

// Reads the columns from the object linked to R_CompareKey, whichever list is being filled. If
// that object is no column source, the list still gets cleared and ends up empty instead of
// keeping old columns. The early return lies before BeginUpdate, so the update calls stay paired.
void TDM_VisibilityFormat::FillColumnLookUp(TCustomLookUp *lookUp)
{
    auto *list = qobject_cast<TLookUp *>(lookUp);
    if (!list)
        return;
    const auto *source = dynamic_cast<const TSortColumnsSource *>(R_CompareKey->LinkedObject());
    list->BeginUpdate();
    list->Clear();
    if (source)
        for (const TSortColumn &column : source->SortColumns()) {
            // Only the first bar splits the title: "A|B|C" gives the item text "A" and the extra
            // text "B|C". The column key becomes the item id, which is the value PF_CompareKey
            // works with.
            const qsizetype bar = column.Title.indexOf(QLatin1Char('|'));
            if (bar >= 0)
                list->AddNewItem(column.Title.left(bar), QString(), column.Key, column.Title.mid(bar + 1));
            else
                list->AddNewItem(column.Title, QString(), column.Key);
        }
    list->EndUpdate();
}

// Takes over the dialog: the one held before is closed and deleted, and null just drops it.
// Passing the dialog already held changes nothing, which keeps it from being deleted while in use.
void TDM_VisibilityFormat::SetFormatDialog(QObject *dialog)
{
    if (FFormatDialog.data() == dialog)
        return;
    QPointer<QObject> old = FFormatDialog;
    // The new dialog is stored before the old one closes, so code that runs during the close
    // already sees the new one.
    FFormatDialog = dialog;
    if (old && old->isWidgetType())
        QMetaObject::invokeMethod(old.data(), "close", Qt::DirectConnection);
    // If closing has already destroyed the dialog, the QPointer is null by now and the delete has
    // no effect.
    delete old.data();
}

// Created on the first call and never deleted here, so references to it stay usable during static
// destruction at program end.
TDM_VisibilityFormat &VisibilityFormatModule()
{
    static TDM_VisibilityFormat *module = new TDM_VisibilityFormat();
    return *module;
}
