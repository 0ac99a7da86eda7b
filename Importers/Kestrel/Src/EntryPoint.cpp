/*
 * Defines the importer's entry, which hands its arguments to CvImportModule unchanged, and
 * registers that entry for programs that link the importer in.
 */
#include "Kestrel.h"

#include "Media/StaticPlugins.h"

int xImportEntry(int inSelector, imStdParms* inStdParms, void* ioParam1, void* ioParam2)
{
    return CvImportModule<Kestrel::Kestrel>::ImportEntry(inSelector, inStdParms, ioParam1, ioParam2);
}

void Kestrel::RegisterAsStaticPlugin()
{
    const HC::PluginEntryTable entries = {{{reinterpret_cast<void (*)()>(&xImportEntry), "xImportEntry"}}};
    HC::RegisterStaticPlugin(HC::PluginType::Importer, "Kestrel", entries, __DATE__, __TIME__);
}
