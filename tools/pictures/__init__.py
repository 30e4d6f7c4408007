"""The pictures of the sample issue, one module each, drawn from scratch."""

from . import erdo, kaloz, kepes, liget, logo7, sarkany, vihar

# (name, folder of the issue, drawing function), in the order they are made.
PICTURES = [
    ("LOGO7", "GFX", logo7.make_logo),
    ("SARKANY", "GFX", sarkany.make_sarkany),
    ("ERDO", "GFX", erdo.make_erdo),
    ("KALOZ", "GFX", kaloz.make_kaloz),
    ("VIHAR", "GFX", vihar.make_vihar),
    ("LIGET", "GFX", liget.make_liget),
    ("KEPES", "DAT", kepes.make_kepes),
]
