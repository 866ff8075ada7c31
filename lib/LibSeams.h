#pragma once
// The seams of the library layer: the message boxes, the formula evaluator, the check result, the
// program caption and window services, links and currency names (installed by the layers above).
//
// Slots (accessor: what it serves; who installs it):
// - LibHooks(): check result, formula evaluators, program caption, active window font, mouse
//   capture, widget of an object; installed by records, catalogue, app.
// - SetMessageWindowRunner, SetHintTextResolver: message window, hint texts; installed by lib/gui,
//   app.
// - SetCurrencyTextHook, TLinesItem::SetUnitTextHook: currency names; unit captions (the library's
//   default knows "m" and "Stck." only); installed by app (the system module, from LUp_Currency
//   and LUp_Units).
class TSeamList;
void ListLibSeams(TSeamList &list);
