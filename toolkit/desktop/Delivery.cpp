// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Delivery.h"

namespace velmora::toolkit::desktop {

std::string errorLine(const RuntimeError& error)
{
    return std::string("Velmora: ") + error.what();
}

std::string errorBoxText(const RuntimeError& error)
{
    std::string text = "Грешка при изпълнение " + std::to_string(error.number()) + ":\n\n" + error.description();
    if (!error.detail().empty())
        text += "\n(" + error.detail() + ")";
    return text;
}

Delivery::Delivery(FormRuntime& runtime, Binding binding)
    : runtime_(runtime)
    , binding_(std::move(binding))
{
}

void Delivery::load()
{
    if (loaded_)
        return;
    loaded_ = true;
    deliver([this] { runtime_.load(); });
}

void Delivery::click(std::string_view control, std::int16_t element)
{
    deliver([&] { runtime_.click(control, element); });
}

void Delivery::tick(std::string_view timer)
{
    deliver([&] { runtime_.tick(timer); });
}

template <typename Deliver> void Delivery::deliver(Deliver&& handler)
{
    handler();
    binding_.bringUpToRecords();
    if (runtime_.ended() && !reported_) {
        reported_ = true;
        binding_.report(*runtime_.error());
    }
}

} // namespace velmora::toolkit::desktop
