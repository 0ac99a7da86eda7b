#pragma once

#include "DataExchange.h"
#include "velaui/Node.h"

namespace Kestrel::Dialog {

/// Runs the source-settings dialog modally on the calling thread. It edits the exchange's record in place and sets
/// mCancelled. The parent may be null. Throws when the dialog cannot be built.
void RunSetupDialog(const DataExchangeRef& inExchange, velaui::penwork::SupplierInterface* inSupplier,
                    velaui::ui::UI_Node* inParent, bool inWhiteBalance);

/// Both throw when there is no display.
velaui::penwork::SupplierInterface* GetDefaultDrawSupplier();
/// The root of the host's main window; empty when it has none.
velaui::ui::UI_NodePtr GetMainWorkspace();

} // namespace Kestrel::Dialog
