#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <stdexcept>

namespace ControlTesting
{
    /** A mouse event as the framework hands it to a component and to its mouse listeners: `component` is the
        event component, the one under the mouse. */
    juce::MouseEvent mouseEventOn (juce::Component& component, juce::ModifierKeys modifiers = {});

    /** The direct child of `parent` with that component ID, as the type the caller expects. Throws (and so
        fails the test) when there is none or it has another type. */
    template <typename ComponentType>
    ComponentType& childWithId (juce::Component& parent, const juce::String& componentId)
    {
        if (auto* child = dynamic_cast<ComponentType*> (parent.findChildWithID (componentId)))
            return *child;

        throw std::logic_error (("no child of the expected type with the ID " + componentId).toStdString());
    }

    /** The first component below `parent` (at any depth, depth first) of the type the caller expects for which
        `matches` holds, or null. */
    template <typename ComponentType>
    ComponentType* findDescendant (juce::Component& parent, const std::function<bool (ComponentType&)>& matches)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* typed = dynamic_cast<ComponentType*> (child); typed != nullptr && matches (*typed))
                return typed;

            if (auto* found = findDescendant (*child, matches))
                return found;
        }

        return nullptr;
    }

    /** Counts the replacements of a state tree, as a preset load makes them (the tree is redirected). */
    class StateReplacementCounter : private juce::ValueTree::Listener
    {
    public:
        explicit StateReplacementCounter (juce::ValueTree& stateToWatch);
        ~StateReplacementCounter() override;

        int count() const noexcept { return replacements; }

    private:
        void valueTreeRedirected (juce::ValueTree&) override { ++replacements; }

        juce::ValueTree& state;
        int replacements = 0;
    };
} // namespace ControlTesting
