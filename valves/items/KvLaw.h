#pragma once
// The kv law of valves and fittings: the pressure drop of a flow through a kv value and the kv
// value that gives a flow a pressure drop. Flows in m³/h, kv in m³/h at 1 bar, drops in Pa.

// Pressure drop of flow q through kv; undefined when either is undefined or kv is not positive.
double KvDrop(double q, double kv);
// The kv through which flow q drops by dp; undefined when either is undefined or dp is not positive.
double KvForDrop(double q, double dp);
