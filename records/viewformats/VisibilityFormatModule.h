#pragma once
// The view-format data module: the records through which view-format nodes are stored and shown
// in tree lists. R_ItemVisility stores a visibility node's six device switches as Boolean
// fields bound to the node's properties IVAll to IVNo; R_Label shows label nodes. The module also
// holds the records of the page layout and of a table's sort key, which the format and sort
// dialogs edit. The sort-key look-up is filled from whatever the record is linked to through
// TSortColumnsSource, so records never include the tables; help and pull-down of PF_CompareKey
// refill LUp_TabColumnsPullDown and drop it down at the calling control.
#include "records/fields/QXFieldCore.h"

#include <QImage>
#include <QList>
#include <functional>

class TCustomLookUp;
class TImageList;
class TLookUp;
class TQXDBRecord;

// One column a table can be sorted by: its title ("caption|hint") and the key that sorts by it.
struct TSortColumn {
    QString Title;
    qint32 Key = 0;
};

// What the sort-key record asks of the view format linked to it: the columns of its table.
class TSortColumnsSource {
public:
    virtual ~TSortColumnsSource() = default;
    virtual QList<TSortColumn> SortColumns() const = 0;
};

// A Boolean field bound to one device switch of the visibility node the record is linked to.
class TVisibilityPropertyField : public TQXField {
    Q_OBJECT
public:
    TVisibilityPropertyField(QObject *owner, const QString &name, const char *property);
    int GetDataKind() const override { return QXDataKind::Boolean; }
    QVariant GetAsVariant() override { return GetAsBoolean(); }
    bool GetAsBoolean() override;
    void SetAsBoolean(bool value) override;
    QString GetAsString() override;
    bool IsNull() override { return false; }
    void WriteValue(TObjectStream &stream) override;

private:
    const char *FProperty;
};

class TDM_VisibilityFormat : public QObject {
    Q_OBJECT
public:
    explicit TDM_VisibilityFormat(QObject *owner = nullptr);

    TQXDBRecord *R_ItemVisility = nullptr;
    TQXDBRecord *R_Label = nullptr;
    TQXDBRecord *R_RootItemVisility = nullptr;
    TQXField *PF_IVCaption = nullptr;
    TQXField *L_Label = nullptr;

    // The device switches of both visibility records, in the order all, screen, printer, file,
    // spreadsheet, none (the editor's column order).
    static constexpr int KDeviceSwitches = 6;
    TQXField *PF_RootIVCaption = nullptr;
    TQXField *PF_RootIVAdd = nullptr;
    TQXField *PF_RootIVReadOnly = nullptr;
    TQXField *PF_IVReadOnly = nullptr;
    TQXField *RootDeviceField(int column) const { return FRootDevices[column]; }
    TQXField *DeviceField(int column) const { return FDevices[column]; }

    TQXDBRecord *R_PageLayout = nullptr;
    TQXDBRecord *R_MargL = nullptr, *R_MargT = nullptr, *R_MargR = nullptr, *R_MargB = nullptr;
    TQXDBRecord *R_Gutter = nullptr;
    TQXField *PF_PageLayout = nullptr;
    TQXField *PF_MargL = nullptr, *PF_MargT = nullptr, *PF_MargR = nullptr, *PF_MargB = nullptr;
    TQXField *PF_Gutter = nullptr;
    TLookUp *LUp_PageLayout = nullptr;

    TQXDBRecord *R_CompareKey = nullptr;
    TQXField *PF_CompareKey = nullptr;
    TLookUp *LUp_TabColumns = nullptr;
    TLookUp *LUp_TabColumnsPullDown = nullptr;

    // The module's pictures; the sort-key field and its label show KSortKeyImage.
    TImageList *ImageList = nullptr;
    static constexpr int KSortKeyImage = 9;
    // The picture beside a field's caption: the sort key's for PF_CompareKey, none for the others.
    QImage CaptionGlyph(const TCustomQXField *field) const;

    // The fill colour (program colour value) of a named style of the styles module. The windows
    // install it; without it the switches keep their design colours.
    std::function<qint32(const QString &style)> StyleColor;
    // What the text of a screen, printer, file or spreadsheet switch shows of its node: disabled
    // for a node that is read-only in the format dialog, and the cell background of St_Grayed
    // (disabled), St_FormatSelected (on) or St_FormatUnselected (off).
    static QString SwitchStyle(bool readOnly, bool on);

    // Shows the device columns of both visibility records by the bits of Devices (0 all, 1 none,
    // 2 screen, 3 printer, 4 file, 5 spreadsheet); PF_RootIVAdd only with ShowAdd and fewer than
    // two device columns. The page-layout fields move to the place of the first visible device.
    void ShowDeviceColumns(quint8 devices, bool showAdd);
    // Whether the device column of the editor (all, screen, printer, file, spreadsheet, none) shows.
    bool DeviceColumnShown(int column) const;
    // Refills a look-up with the sort columns of the table whose view format R_CompareKey is
    // linked to (nothing for another object); a title "caption|hint" is split.
    void FillColumnLookUp(TCustomLookUp *lookUp);

    // The format dialog that is open (one program-wide). Another dialog replaces it: the old one is
    // freed (closing it).
    QObject *FormatDialog() const { return FFormatDialog.data(); }
    void SetFormatDialog(QObject *dialog);

private:
    void ShowSwitchState(TCustomQXField &field);
    void PullDownColumns(TCustomQXField &field, QObject *control, const std::function<void(const QString &)> &setText);

    TQXField *FRootDevices[KDeviceSwitches] = {};
    TQXField *FDevices[KDeviceSwitches] = {};
    QPointer<QObject> FFormatDialog;
};

// The module, made on first use.
TDM_VisibilityFormat &VisibilityFormatModule();
