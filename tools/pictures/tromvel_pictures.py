"""The pictures of the card mixer TROMVEL: the rack's about picture under its own name, and the
rack icon."""

import rack_pictures
from picturelib import Picture


def pictures():
    return [
        Picture("BRABOUT.bmp", rack_pictures.about("TROMVEL"), "colour"),
        Picture("RAK.ico", rack_pictures.icon(), "icon"),
    ]
