"""The exit popups "exitMenu.csb" and "exitMenuLand.csb" and the main menu's promotion
layer "mainAd.csb". Each root is 960 x 640 and placed at (480, 320) with anchor
(0.5, 0.5). Frame 0 of every timeline is the closed pose: every panel is outside the
screen there (the popups' hit tests do not check whether they are open).
"""
from ..catalog import scene
from ..scenefile import Timeline, document, node, sprite

SCREEN = (960, 640)
CENTRE = (480, 320)
ABOVE = (480, 1020)
BELOW = (480, -420)


def shade():
    # A soft dim behind the popup (black.png is 100 x 64).
    return sprite("shade", "misc/black.png", pos=CENTRE, scale=(9.8, 10.2), z=0, opacity=0)


def slide(tl, name, start, end, frm, to, ease="backOut", fade=None):
    tl.keys(name, "position", [(start, frm, ease), (end, to)])
    if fade:
        tl.keys(name, "opacity", [(start, fade[0]), (end, fade[1])])


def exit_timeline():
    tl = Timeline()
    tl.animation("exitIn", 0, 30)
    slide(tl, "text", 0, 30, ABOVE, CENTRE)
    tl.keys("shade", "opacity", [(0, 0), (20, 150), (30, 150)])
    tl.animation("exitOut", 40, 70)
    slide(tl, "text", 40, 70, CENTRE, ABOVE, "backIn")
    tl.keys("shade", "opacity", [(40, 150), (70, 0)])
    return tl


@scene("scenes/exitMenu.csb")
def exit_menu():
    """The plain popup: "text" holds "yes" and "no" (in the panel's own space)."""
    text = sprite("text", "exitMenu/panel.png", pos=ABOVE, z=1, children=[
        sprite("yes", "exitMenu/yes.png", pos=(150, 80)),
        sprite("no", "exitMenu/no.png", pos=(370, 80))])
    return document(node("root", size=SCREEN, children=[shade(), text]), exit_timeline())


@scene("scenes/exitMenuLand.csb")
def exit_menu_land():
    """The popup with two promoted apps ("exitAd_0", "exitAd_1": 200 x 200 cells of
    the downloaded picture) and "rateus" between them."""
    text = sprite("text", "exitMenu/panelLand.png", pos=ABOVE, z=1, children=[
        sprite("exitAd_0", "exitMenu/appSlot.png", pos=(150, 226), scale=0.8),
        sprite("rateus", "exitMenu/rateus.png", pos=(380, 226)),
        sprite("exitAd_1", "exitMenu/appSlot.png", pos=(610, 226), scale=0.8),
        sprite("yes", "exitMenu/yes.png", pos=(270, 78)),
        sprite("no", "exitMenu/no.png", pos=(490, 78))])
    return document(node("root", size=SCREEN, children=[shade(), text]), exit_timeline())


@scene("scenes/mainAd.csb")
def main_ad():
    """"ad" (the big panel, with "cross"), "newImg" (the thumbnail, with its frame
    "newAppImages"), "privacyBtn" and "modal" (the privacy notice with "cross",
    "link" and "btnOk"). "adIncoming" / "adOutGoing" bring the panel in and out
    (its opacity goes to 255 and back to 0, so it only counts as up while shown);
    "policyInComing" / "policyOutGoing" the notice."""
    ad = sprite("ad", "mainAd/ad.png", pos=BELOW, z=3, opacity=0, children=[
        sprite("cross", "mainAd/cross.png", pos=(566, 358))])
    new = sprite("newImg", "mainAd/newApps.png", pos=(100, 96), z=2, children=[
        sprite("newAppImages", "mainAd/newBadge.png", pos=(75.9, 85.76))])
    modal = sprite("modal", "mainAd/modal.png", pos=BELOW, z=4, children=[
        sprite("cross", "mainAd/cross.png", pos=(566, 358)),
        sprite("link", "mainAd/link.png", pos=(13, 220), anchor=(0, 0)),
        sprite("btnOk", "mainAd/ok.png", pos=(300, 70))])
    privacy = sprite("privacyBtn", "mainAd/privacyBtn.png", pos=(905, 585), z=2)
    root = node("root", size=SCREEN, children=[new, privacy, ad, modal])
    tl = Timeline()
    tl.animation("adIncoming", 0, 30)
    slide(tl, "ad", 0, 30, BELOW, (480, 330), fade=(0, 255))
    tl.animation("adOutGoing", 40, 70)
    slide(tl, "ad", 40, 70, (480, 330), BELOW, "backIn", fade=(255, 0))
    tl.animation("policyInComing", 80, 110)
    slide(tl, "modal", 80, 110, BELOW, (480, 320))
    tl.animation("policyOutGoing", 120, 150)
    slide(tl, "modal", 120, 150, (480, 320), BELOW, "backIn")
    return document(root, tl)
