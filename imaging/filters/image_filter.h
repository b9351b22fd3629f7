// CQB_ImageFilter: the base of the raster filters, their changed event, parameters as XML
// attributes, and the slider and edit-box handling of the filters that show one parameter.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/system/event.h"
#include "platform/gdi/win_types.h"

class CQB_Image;
class CQB_XmlNode;
class CQB_XmlWriter;

namespace tarnix::imaging {

// The label, edit box and slider that show a filter's one parameter. The windowing framework
// implements it over its own controls and hands it to the filter, which then owns it;
// destroying it destroys the slider, the edit box and the label, in that order.
class FilterControls {
public:
    virtual ~FilterControls() = default;
    // The trackbar position.
    virtual int SliderPosition() const = 0;
    virtual void SetSliderPosition(int position, bool redraw) = 0;
    virtual std::wstring EditText() const = 0;
    // Sets the text and repaints the edit box at once.
    virtual void SetEditText(const std::wstring& text) = 0;
    // Whether a scroll notification from `window` comes from this slider.
    virtual bool IsSlider(win::HWND window) const = 0;
    // Detaches the label, the edit box and the slider from their windows.
    virtual void Detach() = 0;
};

// A decimal integer at the start of `text` after blanks, with an optional sign; 0 when there
// is none. Values past the 32-bit range saturate.
int ParseDecimal(const std::wstring& text);

}  // namespace tarnix::imaging

class CQB_ImageFilter {
public:
    // Command ids the controls report.
    static constexpr int kSliderCommand = 1001;
    static constexpr int kEditBoxCommand = 1002;
    // The slider's thumb-tracking notification: the value is stored on release only.
    static constexpr std::uint32_t kThumbTrack = 5;

    CQB_ImageFilter();
    explicit CQB_ImageFilter(std::wstring display_name);
    CQB_ImageFilter(const CQB_ImageFilter&) = delete;
    CQB_ImageFilter& operator=(const CQB_ImageFilter&) = delete;
    virtual ~CQB_ImageFilter();

    // A new filter of the same class with the parameters its class copies; no handlers.
    virtual std::unique_ptr<CQB_ImageFilter> Clone() const;
    // Filters in place.
    virtual bool Apply(CQB_Image& image);
    virtual bool DetachControls();
    // Runs the slider sync for id 1001 and the edit-box sync for id 1002 (true); false for
    // other ids or a filter without a shown parameter.
    virtual bool OnCommand(int command_id, std::uint32_t notification, win::HWND control);
    // Stores the slider position unless the notification is thumb tracking; always false.
    virtual bool OnScroll(std::uint32_t code, win::HWND window);
    // Attribute values are outside input: each filter bounds what it stores.
    virtual bool ReadParams(const CQB_XmlNode& node);
    // Writes `" name="value` for each parameter, closing an attribute the caller opened and
    // leaving the last value's quote for the caller.
    virtual bool WriteParams(CQB_XmlWriter& writer);

    void SyncFromSlider();
    void SyncFromEditBox();

    // Hands the filter the controls of its parameter (null removes them).
    void SetControls(std::unique_ptr<tarnix::imaging::FilterControls> controls);
    tarnix::imaging::FilterControls* Controls() const { return controls_.get(); }

    TQB_Event<CQB_ImageFilter*> changed;
    std::wstring name;

protected:
    // The parameter the controls show and its edit-box range; false for filters without one.
    virtual bool control_range(int& low, int& high) const;
    virtual int control_value() const;
    // Stores through the parameter's setter, which fires `changed` when the value differs.
    virtual void set_control_value(int value);

    // Stores `value` into `field` and fires `changed` when it differs.
    void store(int& field, int value);

private:
    std::unique_ptr<tarnix::imaging::FilterControls> controls_;
};
