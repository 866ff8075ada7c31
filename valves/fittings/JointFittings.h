#pragma once
// The fittings that make a joint where two ends meet: two pipe runs, a pipe and a valve or
// fitting, a tee between three pipes. The choice follows the catalogue pipe's 31 connector items
// (ConnGwGw ... ConnDzMzRoz, one per pair of end kinds and size relation) and the connection
// types of the ends; the chosen fittings go into a TFittItems list.
//
// An end is a connection type code and a size index in that type's size list (the pipe's rows
// for the pipe-size kinds 0, 5, 10, 15). A request (AddJointFittings) may take at most 100
// selection steps, counted in the pipe. A joint that cannot be made sets the check result to
// message 67685 with the two ends as its parameter, and the selection goes on with the other
// ends.
#include <QtGlobal>

class TCatItem;
class TCatPipeItem;
class TCatDztOrFittItem0;
class TDataFittItem;
class TFittItems;

// Option flags of a selection step.
namespace JointFlags {
constexpr quint16 Ordinary = 1;
// A detachable joint is wanted (the connector items ending in Roz first).
constexpr quint16 Detachable = 2;
// Nothing is placed at this end.
constexpr quint16 NothingHere = 4;
} // namespace JointFlags

// The step counter of the pipe reset, then SelectJointFittings. False when the joint failed.
bool AddJointFittings(TCatPipeItem &pipe, qint32 typeA, qint32 typeB, quint8 sizeA, quint8 sizeB, TFittItems &list,
                      TCatDztOrFittItem0 *preset, quint16 flags, qint32 state);
// Adds the fittings joining end A to end B of the pipe's system.
bool SelectJointFittings(TCatPipeItem &pipe, qint32 typeA, qint32 typeB, quint8 sizeA, quint8 sizeB,
                         TFittItems &list, TCatDztOrFittItem0 *preset, quint16 flags, qint32 state);

// Where both DN indexes lie in one pipe's rows: that pipe, with both sizes as its row indexes.
// First B's DN in A's rows, then A's DN in B's rows; none when neither holds the other's DN.
TCatPipeItem *MatchPipeDnIndexes(TCatPipeItem &a, TCatPipeItem &b, quint8 &sizeA, quint8 &sizeB);

// Joins the ends of two catalogue pipes; the fittings of each side go into that side's list.
void JoinPipes(TCatPipeItem *a, TCatPipeItem *b, qint32 typeA, qint32 typeB, quint8 sizeA, quint8 sizeB,
               TFittItems &listA, TFittItems &listB, TCatDztOrFittItem0 *presetA, TCatDztOrFittItem0 *presetB,
               qint32 state);

// The flags and preset fitting a connection element gives an end (1..3): empty or "S" flags 1,
// "R" flags 2, "X" flags 4 (nothing placed), any other text the fitting of that symbol (in the
// pipe's fittings, else the fittings module) with flags 1.
void ConnElementEndFlags(TCatPipeItem *pipe, TCatItem *conn, int end, quint16 &flags, TCatDztOrFittItem0 *&fitting);

// Joins one end (1..3; other numbers use end 1) of a valve or fitting item with the DN index
// itemDn to a pipe row: a DZ end of the pipe against the item's end, closed as the connection
// element (the given one, else the item's preferred one) says; or the joint between the two pipes
// when the item belongs to a pipe of another family and its end takes pipe rows.
void JoinFittingEndToPipe(TCatPipeItem *pipe, TCatDztOrFittItem0 *item, int end, quint8 row, quint8 itemDn,
                          TFittItems &list, TFittItems &itemList, qint32 state, TCatItem *connElement = nullptr);

// One end of a three-end fitting: the pipe it joins, that pipe's row and the list its joint
// fittings go into.
struct TTeeEnd {
    TCatPipeItem *Pipe = nullptr;
    quint8 Row = 255;
    TFittItems *List = nullptr;
};

// The three-end fitting JoinThroughFitting placed, and the fitting end (1..3) each given end
// became after the through ends were ordered.
struct TPlacedTee {
    TDataFittItem *Fitting = nullptr;
    int FittingEnd[3] = {1, 2, 3};
};

// Places a three-end fitting (the given one, else the main end's pipe's tee branch item) between
// the pipes of its ends (ends[0], ends[1] the through ends, ends[2] the branch), adds it to the
// main end's list and joins each end whose bit (1 << index) is set in joinEnds to its pipe. The
// through ends are ordered so that the first has the larger size; joinEnds and placed refer to
// the ends as given. False (message 67685) when the main pipe has no connection data or there is
// no fitting.
bool JoinThroughFitting(TCatDztOrFittItem0 *fitting, quint8 joinEnds, TTeeEnd ends[3], qint32 state, int mainEnd,
                        TPlacedTee *placed = nullptr);

// Joins end endA of fitting a to end endB of fitting b, two fittings placed next to each other on
// a pipe (the pipe of a fitting is its item's own pipe, else the given one): the joint between the
// two pipes when both are of one family and one end is a socket end (DW); else, when one end is
// sized by pipe rows, the other fitting's end joined to it as to a pipe; else the joint between
// the two end types. The fittings go into the list.
void JoinFittingEnds(TCatPipeItem *pipe, const TDataFittItem &a, int endA, const TDataFittItem &b, int endB,
                     TFittItems &list, qint32 state);
