def all_pictures(*args):
    return []
