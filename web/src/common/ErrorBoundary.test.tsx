import { fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { DialogBoundary, ErrorBoundary } from './ErrorBoundary';

const broken = { on: true };
function Fragile() {
  if (broken.on) throw new Error('broke');
  return <p>working</p>;
}

beforeEach(() => {
  broken.on = true;
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

describe('a part of the page that fails', () => {
  it('says so beside the parts that still work, is told once, and comes back on "Try again"', () => {
    const onError = vi.fn();
    render(
      <>
        <ErrorBoundary name="The inspector" onError={onError}>
          <Fragile />
        </ErrorBoundary>
        <p>the rest</p>
      </>,
    );
    expect(screen.getByRole('alert')).toHaveTextContent('The inspector could not be shown.');
    expect(screen.getByText('the rest')).toBeInTheDocument();
    expect(onError).toHaveBeenCalledTimes(1);
    expect(console.error).toHaveBeenCalledWith('The inspector failed:', expect.any(Error), expect.any(String));
    broken.on = false;
    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    expect(screen.getByText('working')).toBeInTheDocument();
  });

  it('as a dialog, is replaced by a small dialog that closes it', () => {
    function Opener() {
      const [open, setOpen] = useState(true);
      return open ? (
        <DialogBoundary name="Rename" onClose={() => setOpen(false)}>
          <Fragile />
        </DialogBoundary>
      ) : (
        <p>closed</p>
      );
    }
    render(<Opener />);
    expect(screen.getByRole('alertdialog', { name: 'Rename' })).toHaveTextContent('Rename could not be shown.');
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(screen.getByText('closed')).toBeInTheDocument();
  });
});
