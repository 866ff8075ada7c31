/*
 * Keeps the ordered commands of a correction program and runs command lists. For editing,
 * SplitForEditing hands out copies in two lists and Rebuild merges them back. RunRipChain works on
 * a cut-out and leaves a result in each command's sample, so that a run can start in the middle,
 * while ApplyRipCommands changes the whole picture. All running goes through the library's one
 * current image, so the order of loading, executing and storing matters.
 */
#include "graph/pictures/RipProgram.h"

#include "graph/pictures/PictureObject.h"
#include "graph/pictures/RIPLibrary.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"

#include <algorithm>

ZRG_STREAM_CLASS(TRipProgram, TSDCatItem, 354)

namespace {

// Holds correction commands only: anything else read is refused.
class TRipCommands : public TObjectCollection {
public:
    TRipCommands() : TObjectCollection(5, &TRipCommand::StaticClass()) {}
    ~TRipCommands() override { FreeAll(); }
    TStreamableObject *ReadItem(TObjectStream &stream) override
    {
        // A null entry is refused here because the copying loops below dereference each command.
        // Once released, the command belongs to the collection, which frees it.
        std::unique_ptr<TRipCommand> command = stream.ReadObjectOf<TRipCommand>();
        if (!command)
            throw EObjectStream(osInvalidReadClass, {QStringLiteral("nil (TRipCommand)")});
        return command.release();
    }
};

} // namespace

TFileVerInfo &RipProgramFileVerInfo()
{
    static TFileVerInfo info({QStringLiteral("RIPPROG4.00")});
    return info;
}

TRipProgram::TRipProgram() : FCommands(std::make_unique<TRipCommands>()) {}
TRipProgram::~TRipProgram() = default;

qint32 TRipProgram::CommandCount() const { return FCommands->Count(); }

TRipCommand *TRipProgram::Command(qint32 index) const
{
    return index >= 0 && index < FCommands->Count() ? FCommands->ItemAs<TRipCommand>(index) : nullptr;
}

void TRipProgram::AddCommand(TRipCommand *command) { FCommands->Insert(command); }

void TRipProgram::ClearCommands() { FCommands->FreeAll(); }

bool TRipProgram::IsEmpty() const { return TSDCatItem::IsEmpty() && FCommands->Count() == 0; }

void TRipProgram::SplitForEditing(std::vector<std::unique_ptr<TRipCommand>> &shown,
                                  std::vector<THiddenRipCommand> &hidden) const
{
    shown.clear();
    hidden.clear();
    for (qint32 i = 0; i < CommandCount(); ++i) {
        TRipCommand *command = Command(i);
        // ShownBefore is the count of shown commands so far: with the codes 1, 13, 4 the shown
        // list gets 1 and 4, and 13 is hidden with ShownBefore 1.
        if (TRipCommand::Info(command->GetCommand()))
            shown.emplace_back(CopyOf(*command));
        else
            hidden.push_back({qint32(shown.size()), std::unique_ptr<TRipCommand>(CopyOf(*command))});
    }
}

void TRipProgram::Rebuild(const std::vector<TRipCommand *> &shown, const std::vector<THiddenRipCommand> &hidden)
{
    // The old commands are freed before anything is copied, so the lists passed in must hold
    // separate objects, as SplitForEditing supplies them.
    FCommands->FreeAll();
    auto next = hidden.begin();
    // Runs one step past the last shown command to place the remaining hidden ones. The hidden
    // list must be sorted by ShownBefore, since next only moves forward. If the user left fewer
    // shown commands than a ShownBefore counts, that hidden command goes to the end.
    for (qint32 i = 0; i <= qint32(shown.size()); ++i) {
        // The hidden commands that stood before the i-th shown one (all that are left at the end).
        while (next != hidden.end() && (next->ShownBefore <= i || i == qint32(shown.size()))) {
            if (next->Command)
                FCommands->Insert(CopyOf(*next->Command));
            ++next;
        }
        if (i < qint32(shown.size()) && shown[i])
            FCommands->Insert(CopyOf(*shown[i]));
    }
}

void TRipProgram::Load(TObjectStream &stream)
{
    TSDCatItem::Load(stream);
    FCommands->FreeAll();
    FCommands->Load(stream);
}

void TRipProgram::Store(TObjectStream &stream)
{
    TSDCatItem::Store(stream);
    FCommands->Store(stream);
}

void TRipProgram::CopyFieldsTo(TStreamableObject &target)
{
    TSDCatItem::CopyFieldsTo(target);
    auto &t = static_cast<TRipProgram &>(target);
    t.FCommands->FreeAll();
    for (qint32 i = 0; i < CommandCount(); ++i)
        t.FCommands->Insert(CopyOf(*Command(i)));
}

// ------------------------------------------------------------------ running

bool PrepareRipCommandInput(const TRIPImage &picture, const QRect &pixels, const std::vector<TRipCommand *> &commands,
                            qint32 index)
{
    if (index < 0 || index >= qint32(commands.size()))
        return false;
    bool loaded = false;
    // RIPCrop wants an exclusive right edge, while QRect::right() is left + width - 1. Left 10 and
    // width 100 thus give 110, not 109.
    if (index == 0)
        loaded = picture.LoadIntoLibrary() &&
                 RIPCrop(pixels.left(), pixels.top(), pixels.left() + pixels.width(), pixels.top() + pixels.height(), 0);
    else
        loaded = commands[index - 1]->Sample().LoadIntoLibrary();
    if (!loaded) {
        // Without input the sample is emptied, so that no result of an earlier run stays on show.
        commands[index]->Sample().Clear();
        return false;
    }
    return commands[index]->Sample().StoreFromLibrary();
}

void RunRipChain(const TRIPImage &picture, const QRect &pixels, const std::vector<TRipCommand *> &commands, qint32 first)
{
    // Starting at a later command relies on the sample of the one before it still holding that
    // command's result.
    for (qint32 i = std::max(first, 0); i < qint32(commands.size()); ++i) {
        // Success leaves the input as the library's current image, which Execute then works on.
        if (PrepareRipCommandInput(picture, pixels, commands, i))
            commands[i]->Execute();
        else
            commands[i]->Sample().Clear();
    }
}

bool ApplyRipCommands(TPictureObject &picture, const std::vector<TRipCommand *> &commands)
{
    TRIPImage *raster = picture.Raster();
    if (commands.empty() || !raster)
        return false;
    // Format and contents are saved before the conversion to TIF, for the way back at the end.
    const quint8 format = raster->PicFormat();
    TRIPImage before;
    before.Assign(*raster);
    bool done = false;
    if (raster->LoadIntoLibrary()) {
        raster->ConvertToFormat(pfTIF);
        if (raster->LoadIntoLibrary()) {
            // Between commands nothing is reloaded: each one takes over the current image its
            // predecessor left in the library. The commands' samples are overwritten on the way.
            for (TRipCommand *command : commands)
                command->Execute();
            done = raster->StoreFromLibrary();
        }
    }
    // A result that could not be stored leaves the picture as it was.
    if (!done || raster->GetEmpty())
        raster->Assign(before);
    // Back to the picture's own format, also after a failure.
    if (!raster->GetEmpty())
        raster->ConvertToFormat(format);
    raster->DropDisplayCopy();
    return done;
}
