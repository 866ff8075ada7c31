#pragma once
// The project's drawings: the riser diagram, which this module owns, and one plan per storey,
// which the storey owns (made here on first use, freed with the storey). The module writes and
// reads them as the project file's drawings section (after pass 4, found through the part
// directory):
//
//   int32 version (1), int32 length of what follows up to the section's end,
//   the riser diagram's picture record,
//   int32 plan count, per plan: int32 storey number (its place among the project's storeys in the
//   tree's order, rising), the plan's picture record,
//   int32 link count, per link six int32: drawing (0 the riser diagram, 1.. the plans in their
//   order), object id, role (0 diagram object, 1 plan object, 2 label), source (0 the object
//   stores the item itself, 1 the item stored by the object named by the next two values
//   (drawing, object id), 2 the item a part holds, by its number in the walk over the rooms'
//   radiators then coils, in the tree's order), two source values.
//
// Object ids come from one numbering over all drawings. An item is written once: by its first
// object that is written (diagram object, plan object, label), or by the part that holds it; every
// object of an item names its role, so the links come back as they were. Counts are checked
// against the bytes left, every reference against what was read; any damage raises the stream's
// errors and leaves the project's drawings untouched.
#include "project/document/ProjectDrawingsSection.h"

#include <QObject>
#include <memory>
#include <vector>

class TDatFloor;
class TDatProjectGraphItem;
class TVectPicture;

class TDM_ProjectDrawings : public QObject, public TProjectDrawingsSection {
    Q_OBJECT
public:
    static constexpr qint32 KSectionVersion = 1;

    // Installs itself as the project file's drawings section while it lives.
    explicit TDM_ProjectDrawings(QObject *owner = nullptr);
    ~TDM_ProjectDrawings() override;

    // The riser diagram (made empty when there is none).
    TVectPicture *RiserDiagram();
    // The plan of a storey (made empty, with the floor-plan kind, when it has none).
    static TVectPicture *StoreyPlan(TDatFloor *storey);
    // The plan of the storey after the one whose plan is given (made when it has none); none for
    // the last storey's plan and for any drawing that is no storey's plan.
    static TVectPicture *NextStoreyPlan(const TVectPicture *plan);
    // The project's storeys in the building tree's order.
    static std::vector<TDatFloor *> Storeys();
    // The storey of the rooms tree's current item (the nearest storey at or before it in the
    // tree's order), else the first storey; none without storeys.
    static TDatFloor *CurrentStorey();
    // The items the project's parts hold that may be drawn, in the order the links number them.
    static std::vector<TDatProjectGraphItem *> PartItems();

    void ClearDrawings() override;
    void StoreDrawings(TObjectStream &stream) override;
    void LoadDrawings(TObjectStream &stream) override;

private:
    std::unique_ptr<TVectPicture> FRiserDiagram;
    TProjectDrawingsSection *FPreviousSection = nullptr;
};

// The partner drawings (shown under a drawing on request): a plan's is the riser diagram, the riser
// diagram's the plan of the current storey.

// The module of the run (none before it is made or after it is gone).
TDM_ProjectDrawings *DM_ProjectDrawings();

// The pipe runs part's table of drawn items lists the runs drawn on the drawing, each once by its
// object there, in the drawing's order; its drawing number becomes the drawing's place (1 the
// riser diagram, 2.. the storeys' plans in their order). No drawing empties the table.
void ListDrawnRuns(TVectPicture *picture);
