/*
 * Builds synthetic mouse events at a component's centre, and ties a redirect counter to a caller's
 * state tree for as long as the counter lives.
 */
#include "ControlTestSupport.h"

namespace ControlTesting
{
    juce::MouseEvent mouseEventOn (juce::Component& component, juce::ModifierKeys modifiers)
    {
        const auto now = juce::Time::getCurrentTime();
        // Serves as both the current and the mouse-down position, so the event describes a press
        // without a drag.
        const auto centre = component.getLocalBounds().getCentre().toFloat();

        return { juce::Desktop::getInstance().getMainMouseSource(),
                 centre,
                 modifiers,
                 juce::MouseInputSource::defaultPressure,
                 juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation,
                 juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY,
                 &component,
                 &component,
                 now,
                 centre,
                 now,
                 1,
                 false };
    }

    StateReplacementCounter::StateReplacementCounter (juce::ValueTree& stateToWatch)
        : state (stateToWatch)
    {
        // Redirects are reported to listeners of this particular ValueTree object, not of a copy,
        // so the counter holds a reference and the watched object must outlive it.
        state.addListener (this);
    }

    StateReplacementCounter::~StateReplacementCounter() { state.removeListener (this); }
} // namespace ControlTesting
