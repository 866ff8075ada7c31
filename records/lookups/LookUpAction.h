#pragma once
// Pull-down actions: actions whose toolbar button drops down a look-up list of variants. Choosing
// a variant makes it the action's selection (a symbol and an item type), may take over its caption,
// hint and glyph, and triggers the action.
#include "records/lookups/LookUp.h"

#include <QAction>
#include <QImage>
#include <QPointer>

class TImageList;

using TChangeSelItemEvent = std::function<void(QObject *sender, const QString &newSymbol, const QString &newCaption,
                                               const QString &newHint, qint32 newItemType, const QImage &newGlyph)>;

class TCustomPullDownAction : public QAction {
    Q_OBJECT
public:
    explicit TCustomPullDownAction(QObject *owner = nullptr);

    qint32 DefaultItemType = qint32(0x80000001);
    TChangeSelItemEvent OnOnChangeSelItem;
    bool StaticGlyph = false;
    bool StaticCaption = false;
    bool StaticHint = false;
    bool DefaultFirstNotEmptyItemSymbol = false;
    // The image list of the action's toolbar and the action's image in it (-1: none).
    QPointer<TImageList> Images;
    int ImageIndex = -1;

    // The action's hint ("short|long") and caption.
    QString Hint() const { return FHint; }
    void SetHint(const QString &hint);
    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }

    // Remembers the designed caption and hint (after the owner's set-up).
    void Loaded();
    QString DesignedHint() const { return FDesignedHint; }
    QString DesignedCaption() const { return FDesignedCaption; }

    virtual QString GetSymbol();
    virtual qint32 GetItemType() const;
    // The call-back that pop-up lists call: the symbol and the hint become the text.
    virtual void SetSymbolText(QObject *sender, const QString &newText, const QString &textPrefix);
    virtual void ResetSelection();
    virtual void ShowListAt(int left, int top, int width, int height) = 0;
    virtual void PullDown(QObject *control) = 0;

    void ApplySelItem(const QString &newSymbol, const QString &newCaption, const QImage &newGlyph, qint32 newItemType,
                      const QString &newHint);
    // Runs the action (its triggered signal) without changing its check mark.
    void Execute();
    void SelectItem(const QString &newSymbol, const QString &newCaption, const QImage &newGlyph, qint32 newItemType,
                    const QString &newHint);

protected:
    QString FSymbol;
    qint32 FItemType = qint32(0x80000001);

private:
    QString FHint;
    QString FDesignedHint;
    QString FDesignedCaption;
};

class TLookUpAction : public TCustomPullDownAction {
    Q_OBJECT
public:
    explicit TLookUpAction(QObject *owner = nullptr);

    TCustomLookUp *LookUp() const { return FLookUp.data(); }
    void SetLookUp(TCustomLookUp *value);
    TReturnStr LookUpReturnStr = TReturnStr::rsCaption;
    // Whether the owner is still setting the action up (no reset when a look-up is set).
    bool Loading = false;

    QString GetSymbol() override;
    qint32 GetItemType() const override;
    void SetSymbolText(QObject *sender, const QString &newText, const QString &textPrefix) override;
    void ResetSelection() override;
    void ShowListAt(int left, int top, int width, int height) override;
    void PullDown(QObject *control) override;

private:
    TSetTextEvent Callback();
    QPointer<TCustomLookUp> FLookUp;
};
