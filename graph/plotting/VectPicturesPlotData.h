#pragma once
// Plot data over a list of drawing documents: each drawing paints itself in the layout's colour
// mode, its extents are the plot rectangle, and its name and kind are its texts.
#include "graph/plotting/CustomPicturePlotData.h"

class TVectPicture;

class TVectPicturesPlotData : public TCustomPicturePlotData {
    Q_OBJECT
public:
    explicit TVectPicturesPlotData(QObject *owner = nullptr);
    ~TVectPicturesPlotData() override;

    // Options byte, index, text.
    using TGetPictureTextEvent = std::function<void(QObject *sender, qint32 index, quint8 options, QString &text)>;
    TGetPictureTextEvent OnGetPictureText;
    // This plot data serves the current drawing only.
    bool PlotingcurrentPicture = false;

    // Only a drawing with something to plot is taken; a drawing of another plot data raises
    // EPrinter (text 3144).
    void AddPicture(TVectPicture *picture);
    void RemovePicture(TVectPicture *picture);
    void DetachAll();
    // The listed drawings with something to plot.
    std::vector<TVectPicture *> Pictures() const;
    TVectPicture *Picture(qint32 index) const;
    qint32 IndexOfPicture(QObject *picture) const override;
    // 1: name and "mit Berechnungsdaten"/"...ergebnissen"; 2: "Daten Zeichnung: name" or
    // "Ergebnisse Zeichnung: name"; 3: the name.
    QString GetPictureText(qint32 index, quint8 options) const override;

    // The visible drawing area of the active drawing window, empty without one (the window half
    // installs it).
    static std::function<QRect(TVectPicture *picture)> &VisibleAreaSource();
    // Whether a drawing shows calculation results (the project installs it; none: input data).
    static std::function<bool(const TVectPicture *picture)> &ResultsDrawingSource();
    static bool IsResultsDrawing(const TVectPicture *picture);
    // The plot data a drawing belongs to (none when it is not plotted).
    static TVectPicturesPlotData *PlotDataOf(const TVectPicture *picture);
    // Installs the label and layer editing of a drawing's plot data into the drawings
    // (TVectPicture::PlotDataEditing); called at start-up.
    static void InstallPlotDataEditing();

protected:
    bool OffersWindowChoice() const override { return PlotingcurrentPicture; }
    // The drawing module's layers dialog on the drawing (the current one when none is given);
    // every other drawing of the list takes the resulting settings of the layers it shares by
    // name and repaints.
    TCustomLayer *DefaultEditLayers(QObject *picture, const QString &layerName, qint32 mode) override;

private:
    void Forget(QObject *picture);
    std::vector<QPointer<TVectPicture>> FPictures;
};
