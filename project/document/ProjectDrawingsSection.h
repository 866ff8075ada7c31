#pragma once
// The project's drawings in the project file: a section after pass 4, found through the part
// directory under KDrawingsPartIdentifier. A reader that stops after pass 4 never sees it, and a
// file without it (written before drawings were kept) opens with empty drawings. The drawing layer
// installs the implementation; without one the project file carries no drawings section.
#include <QtGlobal>

class TObjectStream;

class TProjectDrawingsSection {
public:
    // The part-directory identifier of the section (the variables part uses 170..200).
    static constexpr qint32 KDrawingsPartIdentifier = 300;

    virtual ~TProjectDrawingsSection();
    // Frees the project's own drawings (the riser diagram); storeys free their plans themselves.
    virtual void ClearDrawings() = 0;
    // Writes the section at the stream's position.
    virtual void StoreDrawings(TObjectStream &stream) = 0;
    // Reads the section from the stream's position; raises the stream's errors on damage and then
    // leaves the project's drawings as they were.
    virtual void LoadDrawings(TObjectStream &stream) = 0;
};

TProjectDrawingsSection *ProjectDrawingsSection();
// Installs one (not owned; none removes it) and answers the previous one.
TProjectDrawingsSection *SetProjectDrawingsSection(TProjectDrawingsSection *section);
