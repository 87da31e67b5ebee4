#pragma once
// The factories of the client's form fields whose widget is a custom
// control. Each answers a new view (count 0) that the caller adds to a
// form; the member is a pointer into the bound object, of the type named.

#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

class AxisLabelLayout;
class Convertor;
class Session;
class View;

// A progress bar over a u32 value up to the maximum (read only).
RefPtr<View> createProgressField(const string& caption, uint32_t* member, uint32_t maximum);
// A colour (COLORREF, 0x00BBGGRR) chosen with the colour dialog; the
// dialog's custom colours are kept in the session's configuration.
RefPtr<View> createColorField(const string& caption, uint32_t* member, Session* session);
// An editable list of colours (COLORREFs) in order, of `minimum` to
// `maximum` entries; the dialog's custom colours are kept as with the
// colour field.
RefPtr<View> createColorListField(const string& caption, vector<uint32_t>* member, Session* session, size_t minimum,
                           size_t maximum);
// The week's active hours: vector<uint32_t>, seven masks, Sunday first.
RefPtr<View> createActiveHoursField(const string& caption, vector<uint32_t>* member);
// A sub-range of an axis: vector<double> {minimum, maximum, low, high,
// step}, on the layout's scale.
RefPtr<View> createRangeTrackField(const string& caption, vector<double>* member, const RefPtr<AxisLabelLayout>& layout,
                            Session* session);
// A whole number from minimum to maximum between two named ends ("dense"
// .. "sparse").
RefPtr<View> createTrackSelectField(const string& caption, uint32_t* member, Session* session, int minimum, int maximum,
                             const string& leftText, const string& rightText);
// A whole number from minimum to maximum, typed into a number field or set
// with the slider beside it.
RefPtr<View> createNumberSliderField(const string& caption, uint32_t* member, Session* session, uint32_t minimum,
                              uint32_t maximum);
// A u32 chosen among presets with a slider over them, or typed into the
// editable combo box beside it; with `withDefault` the first position is
// "default", which stores 0.
// Time intervals in seconds ("1m" .. "1d" ...) within [minimum, maximum].
RefPtr<View> createIntervalSelectField(const string& caption, uint32_t* member, Session* session, uint32_t minimum,
                                uint32_t maximum, bool withDefault);
// Numbers within [minimum, maximum]: the presets given, or 0 .. 10000 when
// there are none.
RefPtr<View> createNumberSelectField(const string& caption, uint32_t* member, Session* session, uint32_t minimum,
                              uint32_t maximum, bool withDefault, const vector<uint32_t>& presets);
// Values written and read by the convertor: the presets given, or the
// numbers 0 .. 10000 when there are none.
RefPtr<View> createConvertorSelectField(const string& caption, uint32_t* member, Session* session, Convertor* convertor,
                                 bool withDefault, const vector<uint32_t>& presets);
