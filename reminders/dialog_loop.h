// Waiting for a dialog's answer without making it application-modal.
#pragma once

class QDialog;

// Shows `dialog` and runs a local event loop until it finishes or is destroyed. The
// helper's other windows stay usable meanwhile.
void RunUntilClosed(QDialog& dialog);
