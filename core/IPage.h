/*
 * Lets callers show, hide and query a page, or pick one of its sub-pages by name, without knowing
 * its concrete class.
 */
#pragma once
#include <string>

class IPage {
public:
    virtual ~IPage() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
};

class ISubpagePage {
public:
    virtual ~ISubpagePage() = default;
    virtual void ShowSubpage(const std::string& subpage) = 0;
};
