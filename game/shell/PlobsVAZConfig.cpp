// The game's engine settings: the fixed sizes of the engine's pools and
// buffers, which the engine's managers look up by key as they are created.
// A key the table lacks leaves the reader with its own default.
#include "XBase/ZymConfig.h"

namespace {

const ZymConfigVar l_Config[] = {
    {"DRM.MaxInstances", "2150"},
    {"DRM.MaxHooks", "128"},
    {"MRS.MaxMessages", "128"},
    {"MRS.MaxInterests", "128"},
    {"GRM.MaxBitmaps", "128"},
    {"GRM.MaxMeshes", "200"},
    {"GRM.MaxCustom", "1700"},
    {"GRM.MaxSpriteSets", "200"},
    {"GRM.MaxText", "842"},
    {"GRM.MaxNulls", "600"},
    {"Core.MaxTasks", "768"},
    {"Core.MessageBufferSize", "16384"},
    {"Core.MaxLogicTasks", "128"},
    {"Core.MaxServiceTasks", "64"},
    {"ZYM.ZymClass.InstanceIdTag", "0"},
    {"ZYM.ZymClass.StacktraceTag", "0"},
    // Nothing reads this key; it stays for the engine's log set-up.
    {"ZYM.LogFile", "1"},
    {"ZYM.FileBuffering", "0"},
    {nullptr, nullptr},
};

}  // namespace

// Replaces the engine's weak default, which answers no table.
const ZymConfigVar* ZymClientExportConfigVars(int) { return l_Config; }
