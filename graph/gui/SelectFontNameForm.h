#pragma once
// The font name picker (TF_SelectFontName): the screen's scalable fonts after a first entry that
// stands for the layer's font. The chosen entry's text is the answer; a preview shows the chosen
// font (none for the first entry).
#include "controls/gui/forms/BarForm.h"

class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TF_SelectFontName : public TdxBar_Form {
    Q_OBJECT
public:
    explicit TF_SelectFontName(const QString &fontName, QObject *owner = nullptr);

    QListWidget *LB_FontNames = nullptr;
    QPlainTextEdit *Mem_Preview = nullptr;
    QPushButton *Btn_Select = nullptr, *Btn_Cancel = nullptr;

    QString FontName() const { return FFontName; }
    // The first entry's text (the layer's font).
    static QString ByLayerText();
    void SelectionChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString FFontName;
};
