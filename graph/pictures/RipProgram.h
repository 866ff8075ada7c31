#pragma once
// A picture correction program (class code 354): a catalogue entry with symbol and description
// that owns its ordered commands (TRipCommand). The drawing data module keeps the programs in its
// catalogue Cat_RipProg ("pkr" files).
//
// Stream record: the entry's record, then the command collection (a collection of anything but
// correction commands is refused with the stream's class error).
#include "catalogue/items/CatItemLayers.h"
#include "graph/pictures/RipCommand.h"

#include <QRect>

#include <memory>
#include <vector>

class TFileVerInfo;
class TObjectCollection;
class TPictureObject;

// A command the correction window does not show, with the number of shown commands before it.
struct THiddenRipCommand {
    qint32 ShownBefore = 0;
    std::unique_ptr<TRipCommand> Command;
};

class TRipProgram : public TSDCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 354;

    TRipProgram();
    ~TRipProgram() override;

    qint32 CommandCount() const;
    TRipCommand *Command(qint32 index) const;
    // The program owns the command.
    void AddCommand(TRipCommand *command);
    void ClearCommands();
    bool IsEmpty() const override;

    // Copies of the commands the window lists (codes of the commands look-up) and of the others,
    // each with its place among the shown ones.
    void SplitForEditing(std::vector<std::unique_ptr<TRipCommand>> &shown, std::vector<THiddenRipCommand> &hidden) const;
    // The commands become copies of the shown ones, with the hidden ones back at their places.
    void Rebuild(const std::vector<TRipCommand *> &shown, const std::vector<THiddenRipCommand> &hidden);

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    std::unique_ptr<TObjectCollection> FCommands;
};

// ---- running programs

// Runs commands first .. end of the chain on a sample: the input of command 0 is the raster
// picture cut to the pixel rectangle, of every later one the sample of the one before. Each
// command stores its input into its sample, runs, and stores its result there.
void RunRipChain(const TRIPImage &picture, const QRect &pixels, const std::vector<TRipCommand *> &commands,
                 qint32 first);
// Builds the input of command index in the library (as the chain does) and stores it into the
// command's sample; false when there is no input.
bool PrepareRipCommandInput(const TRIPImage &picture, const QRect &pixels, const std::vector<TRipCommand *> &commands,
                            qint32 index);
// Runs every command in order on the whole raster picture (held as TIF for the run) and stores the
// result; the picture returns to its former format also when a command failed. Nothing happens
// without commands or without a raster picture; answers whether the picture changed.
bool ApplyRipCommands(TPictureObject &picture, const std::vector<TRipCommand *> &commands);

// The signatures of correction-program catalogue files.
TFileVerInfo &RipProgramFileVerInfo();
// The catalogue's file name in the user's catalogue folder.
inline const char *KRipProgramsFile = "Korektura.pkr";
