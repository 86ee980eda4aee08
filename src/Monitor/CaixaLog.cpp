/*
 * Appends log text to a text control, leaving the insertion point at the end.
 */
#include "CaixaLog.h"

#include <wx/textctrl.h>

void CaixaLog::Acrescenta(const wxString& texto) { caixa->AppendText(texto); }
